#pragma once
// The object runtime in one include.

#include "objc/Associated.h"
#include "objc/Class.h"
#include "objc/KeyValue.h"
#include "objc/Log.h"
#include "objc/Message.h"
#include "objc/Object.h"
#include "objc/Ref.h"
#include "objc/Root.h"
#include "objc/Selector.h"
#include "objc/Signature.h"
#include "objc/Weak.h"
