// A base file that reaches the top-level installation.
#include "Installation.h"
