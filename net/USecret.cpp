/*
 * Makes secrets from random bytes as lower-case hex and checks text for the same form. With
 * SecretBytes at 16, a secret has 32 characters.
 */
#include "net/USecret.h"

#include "net/UProtocol.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <sys/random.h>

std::string NewSecret() {
    std::array<std::uint8_t, SecretBytes> bytes{};
    std::size_t filled = 0;
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // goes on from filled until the array is full.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("The system gives no random numbers for the game's secrets.");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += Digits[b >> 4];
        text += Digits[b & 15];
    }
    return text;
}

bool LooksLikeSecret(std::string_view Text) {
    if (Text.size() != 2 * static_cast<std::size_t>(SecretBytes))
        return false;
    for (const char c : Text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
