#pragma once

#include <string>

#include "platform/foundation/Value.h"

// Text forms of a Value: the "%@" description and JSON text.
namespace ValueText {

std::string description(const Value& value);
// JSON text; data becomes base64 text and invalid UTF-8 is replaced, never thrown.
std::string json(const Value& value);
std::string base64(const Bytes& bytes);
// "<0a1b2c3d 0e0f>": hex in groups of four bytes.
std::string hexDescription(const Bytes& bytes);

}  // namespace ValueText
