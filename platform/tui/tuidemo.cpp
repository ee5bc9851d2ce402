// tuidemo: a small program on the framework's core, for trying the
// terminal backend by hand and in tmux tests. A window shows the last key
// and mouse events it received and the characters typed; the menus and the
// status line work as in any application of the framework.
#include <cstdio>
#include <string>

#include "platform/tui/dialog.h"
#include "platform/tui/program.h"
#include "platform/tui/window.h"

using namespace tui;

namespace {

constexpr uint16_t cmShowDialog = 100;
constexpr uint16_t cmHello = 101;
// Help contexts tie a view or menu item to its text in HintLine::hint(); a new one needs a case
// there too.
constexpr uint16_t hcMonitor = 1000, hcDialogItem = 1001, hcExitItem = 1002, hcHelloItem = 1003;

// Shows the last key or mouse event that reached it.
class EventMonitor : public TView {
public:
    explicit EventMonitor(const TRect& r) : TView(r) {
        options |= ofSelectable;
        eventMask = evMouse | evKeyboard;
        helpCtx = hcMonitor;
    }
    void draw() override {
        TDrawBuffer b;
        // Entry 6 of the palette below, which maps on to entry 6 of the owner's palette.
        auto color = static_cast<uint8_t>(getColor(6));
        // Each row is blanked first so that a shorter text leaves nothing of a longer one. Rows 0
        // to 2 hold the events, newest first, and row 4 the typed text; the dialog's monitor is
        // only 3 rows high and so shows no typed text.
        for (int y = 0; y < size.y; ++y) {
            b.moveChar(0, ' ', color, size.x);
            if (y < 3) b.moveStr(0, lines[y].c_str(), color, size.x);
            if (y == 4) b.moveStr(0, ("Typed: " + typed).c_str(), color, size.x);
            writeLine(0, y, size.x, 1, b);
        }
    }
    TPalette& getPalette() const override {
        static TPalette palette = {1, 2, 3, 4, 5, 6};  // the window's colours
        return palette;
    }
    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        char text[80];
        if (event.what == evKeyDown) {
            std::snprintf(text, sizeof text, "Key %04X shift %04X", event.keyDown.keyCode,
                          event.keyDown.controlKeyState);
            // The low byte is the character. Delete arrives as 5300, whose low byte is 0, so it is
            // recorded as a key but not added to the typed text.
            const auto ch = static_cast<uint8_t>(event.keyDown.keyCode & 0xFF);
            if (ch >= 0x20 && (event.keyDown.controlKeyState & kbAltShift) == 0) {
                typed += static_cast<char>(ch);
                if (typed.size() > 40) typed.erase(0, typed.size() - 40);
            }
            record(text);  // and left for the views behind (menus, dialog keys)
        } else if ((event.what & evMouse) != 0) {
            const char* kind = event.what == evMouseDown ? "down" : event.what == evMouseUp ? "up"
                               : event.what == evMouseMove ? "move" : "auto";
            std::snprintf(text, sizeof text, "Mouse %s %d,%d buttons %d%s", kind, event.mouse.where.x,
                          event.mouse.where.y, event.mouse.buttons,
                          (event.mouse.eventFlags & meDoubleClick) != 0 ? " double" : "");
            record(text);
            // Mouse events end here, unlike keys, which stay uncleared so that others can still
            // act on them.
            clearEvent(event);
        }
    }

private:
    // The lines move from the oldest end; the other way round, the newest line would be copied
    // into all of them.
    void record(const char* text) {
        lines[2] = lines[1];
        lines[1] = lines[0];
        lines[0] = text;
        drawView();
    }
    std::string lines[3] = {"Press keys or click here", "", ""};
    std::string typed;  // PC characters, the last 40
};

class HintLine : public TStatusLine {
public:
    using TStatusLine::TStatusLine;
    // The result is a string literal, so the pointer stays valid after the call. An empty string
    // means the context has no hint.
    const char* hint(uint16_t ctx) override {
        switch (ctx) {
            case hcMonitor: return "Keys and mouse events are shown in the window";
            case hcDialogItem: return "Open a dialog";
            case hcExitItem: return "Leave the demo";
            case hcHelloItem: return "Say hello in the window title";
            default: return "";
        }
    }
};

class Demo : public TApplication {
public:
    // TProgInit is initialised here although Demo names only TApplication as its base: it is a
    // virtual base, which C++ leaves to the most derived class.
    Demo() : TProgInit(&Demo::initStatusLine, &Demo::initMenuBar, &TApplication::initDeskTop) {
        auto* w = new TWindow(TRect(2, 1, 60, 9), "Event monitor", 1);
        w->flags &= static_cast<uint8_t>(~wfClose);  // the demo keeps its window
        // The window is 58 x 8 cells; this rectangle leaves one cell on each side for the frame.
        w->insert(new EventMonitor(TRect(1, 1, 57, 7)));
        // A plain pointer that handleEvent() uses later and nothing resets, so it relies on the
        // window staying open.
        window = w;
        deskTop->insert(w);
    }
    static TMenuBar* initMenuBar(TRect r) {
        // The lower bound is exclusive, so this cuts the area to its top row.
        r.b.y = r.a.y + 1;
        // Items go to the submenu named last before them: Dialog, Hello and Exit to File, Next and
        // Zoom to Window. The key code triggers the command while the last string is only its
        // label, so the two must be changed together.
        return new TMenuBar(r, *new TSubMenu("~F~ile", kbAltF) +
                                   *new TMenuItem("~D~ialog...", cmShowDialog, kbF5, hcDialogItem, "F5") +
                                   *new TMenuItem("~H~ello", cmHello, kbAltH, hcHelloItem, "Alt-H") + newLine() +
                                   *new TMenuItem("E~x~it", cmQuit, kbAltX, hcExitItem, "Alt-X") +
                                   *new TSubMenu("~W~indow", kbAltW) +
                                   *new TMenuItem("~N~ext", cmNext, kbF6, hcNoContext, "F6") +
                                   *new TMenuItem("~Z~oom", cmZoom, kbNoKey, hcNoContext));
    }
    static TStatusLine* initStatusLine(TRect r) {
        r.a.y = r.b.y - 1;
        // One definition covers every help context, so the items stay the same and only the hint
        // changes. The item without text binds F10 without taking up room on the line.
        return new HintLine(r, *new TStatusDef(0, 0xFFFF) + *new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit) +
                                   *new TStatusItem("~F5~ Dialog", kbF5, cmShowDialog) +
                                   *new TStatusItem(nullptr, kbF10, cmMenu));
    }
    void handleEvent(TEvent& event) override {
        // The base class goes first because it can turn a key into a command in this same event,
        // which the test below then sees.
        TApplication::handleEvent(event);
        if (event.what != evCommand) return;
        switch (event.message.command) {
            case cmShowDialog: {
                auto* d = new TDialog(TRect(20, 6, 60, 16), "A dialog");
                d->options |= ofCentered;
                d->insert(new EventMonitor(TRect(2, 2, 38, 5)));
                // Returns only when the dialog has ended, with the command that ended it;
                // cmCancel, as after Escape, gives the title the tmux test waits for.
                uint16_t result = executeDialog(d);
                if (window != nullptr) window->setTitle(result == cmCancel ? "Dialog cancelled" : "Dialog ended");
                clearEvent(event);
                break;
            }
            case cmHello:
                if (window != nullptr) window->setTitle("Hello");
                clearEvent(event);
                break;
            default:
                break;
        }
    }
    TWindow* window = nullptr;
};

}  // namespace

int main() {
    Demo demo;
    // The screen may have failed to start in the constructor, so this is asked before run().
    if (!demo.screenReady()) {
        std::fprintf(stderr, "tuidemo: no terminal to run on: %s\n", demo.screenProblem().c_str());
        return 1;
    }
    demo.run();
    return 0;
}
