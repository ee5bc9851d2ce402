/*
 * Folds lump names to one comparable form, pads them back to fixed fields and finds free names by
 * counting in base 36.
 */
#include "wadres/lump_name.h"

namespace wadres {

std::string lumpName(const char* field, size_t length) {
    std::string name;
    // The length is tested before the byte is read, so an unterminated field is not overrun.
    for (size_t i = 0; i < length && i < 8 && field[i] != '\0'; ++i) {
        const char c = field[i];
        name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return name;
}

std::string nameField(const std::string& name) {
    std::string field = name.substr(0, 8);
    field.resize(8, '\0');
    return field;
}

std::string uniqueName(const std::string& name, NameSet& taken) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (size_t width = 2; width <= 8; ++width) {
        const std::string prefix = name.substr(0, 8 - width);
        size_t limit = 1;
        for (size_t i = 0; i < width; ++i) limit *= 36;
        for (size_t counter = 1; counter < limit; ++counter) {
            std::string suffix(width, '0');
            size_t value = counter;
            // Digits are filled from the right: counter 37 at width 2 gives "11".
            for (size_t i = width; i-- > 0; value /= 36) suffix[i] = digits[value % 36];
            std::string candidate = prefix + suffix;
            // insert tells whether the name was free and records it in one step.
            if (taken.insert(candidate).second) return candidate;
        }
    }
    return name;  // unreachable: 36^8 names cannot all be taken
}

}  // namespace wadres
