// The process's keyboard buffer and the BIOS store-keystroke service.
#include "platform/keyboard/keyboard.h"

#include <deque>

namespace keyboard {

namespace {

// Holds the keys in process memory with the oldest at the front, and refuses a push at the same
// capacity as the file-backed buffer.
class MemoryBuffer : public KeyboardBuffer {
public:
    int push(uint8_t character, uint8_t scanCode) override {
        if (keys_.size() >= bufferCapacity) return 0;
        keys_.push_back(keyCode(character, scanCode));
        return 1;
    }
    bool pop(uint16_t& key) override {
        if (keys_.empty()) return false;
        key = keys_.front();
        keys_.pop_front();
        return true;
    }
    std::vector<uint16_t> peekAll() override { return {keys_.begin(), keys_.end()}; }
    void clear() override { keys_.clear(); }

private:
    std::deque<uint16_t> keys_;
};

// An empty pointer means that no replacement is installed.
std::unique_ptr<KeyboardBuffer>& installed() {
    static std::unique_ptr<KeyboardBuffer> replacement;
    return replacement;
}

}  // namespace

std::unique_ptr<KeyboardBuffer> makeMemoryBuffer() {
    return std::make_unique<MemoryBuffer>();
}

KeyboardBuffer& buffer() {
    // The replacement is looked up on every call. The machine's buffer is made at first need and
    // then kept, so removing a replacement brings back the same object.
    if (installed()) return *installed();
    static std::unique_ptr<KeyboardBuffer> machine = makeMachineBuffer();
    return *machine;
}

void installBuffer(std::unique_ptr<KeyboardBuffer> replacement) {
    // This destroys the previous replacement, so references that buffer() gave out for it must no
    // longer be used.
    installed() = std::move(replacement);
}

int pushKeystroke(uint8_t character, uint8_t scanCode) {
    return buffer().push(character, scanCode);
}

int pushKeystrokes(const char* text) {
    if (text == nullptr) return 0;
    int stored = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // Stopping at the first refusal keeps the stored keys a prefix of the text: with 13 keys
        // waiting, "abc" stores two.
        if (!pushKeystroke(static_cast<uint8_t>(*p), 0)) break;
        ++stored;
    }
    return stored;
}

}  // namespace keyboard
