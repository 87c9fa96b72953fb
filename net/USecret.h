#pragma once
// Invitation codes and seat tokens: SecretBytes from the kernel's random source, as hex.

#include <string>
#include <string_view>

// Throws std::runtime_error when the kernel gives no random bytes.
std::string NewSecret();
// Whether Text has the form of a secret (lower-case hex of SecretBytes), before any look-up.
bool LooksLikeSecret(std::string_view Text);
