#include "platform/gameport/net_address.h"

#include "platform/gameport/text_util.h"

namespace gameport {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

PortCheck parseHexPort(const std::string& text, uint16_t& port) {
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits = digits.substr(2);
    if (digits.empty()) return PortCheck::notHex;
    unsigned long value = 0;
    for (char c : digits) {
        int digit = hexDigit(c);
        if (digit < 0) return PortCheck::notHex;
        value = value * 16 + static_cast<unsigned long>(digit);
        // Stop growing once past the limit, so long texts cannot wrap.
        if (value > 0xFFFF) value = 0x10000;
    }
    if (value > 0xFFFF) return PortCheck::aboveFFFF;
    if (value == 0) return PortCheck::zero;
    port = static_cast<uint16_t>(value);
    return PortCheck::ok;
}

bool isIPv4Literal(const std::string& text) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long value = 0;
        if (part.size() > 3 || !parseDecimal(part, 0, 255, value)) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool parseAddress(const std::string& text, std::string& host, uint16_t& port) {
    size_t colon = text.find(':');
    std::string hostPart = text.substr(0, colon);
    if (!isIPv4Literal(hostPart)) return false;
    long value = 0;
    if (colon != std::string::npos && !parseDecimal(text.substr(colon + 1), 1, 65535, value)) return false;
    host = hostPart;
    port = static_cast<uint16_t>(value);
    return true;
}

std::string formatAddress(const std::string& host, uint16_t port) {
    return port == 0 ? host : host + ":" + std::to_string(port);
}

}  // namespace gameport
