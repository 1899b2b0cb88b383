#pragma once
// NSError: a domain, a code and a readable description, handed back
// through the `error:` out-arguments of file operations.

#include "foundation/FoundationMessages.h"
#include "objc/Runtime.h"

#include <string>

class NSError : public objc::Object {
public:
    NSError() = default;
    NSError(std::string domain, NSInteger code, std::string description)
        : domain_(std::move(domain)), code_(code), description_(std::move(description)) {}
    static objc::Class* staticClass();

    static objc::Ref<NSError> with(std::string domain, NSInteger code, std::string description) {
        return objc::make<NSError>(std::move(domain), code, std::move(description));
    }

    const std::string& domain() const { return domain_; }
    NSInteger code() const { return code_; }
    const std::string& localizedDescription() const { return description_; }

private:
    std::string domain_;
    NSInteger code_ = 0;
    std::string description_;
};
