/*
 * Keeps one process-wide cell buffer, paints the view tree into it and passes it to the backend.
 * Requests to draw only set the dirty flag; paint() clears it by redrawing from the root, and
 * flush() paints and then shows the cells with the cursor of the focused view. When the last flush
 * is some time back, drawRequested() flushes by itself, after letting the application follow a
 * resize. The painting and following flags keep these paths from re-entering each other.
 */
#include "platform/tui/screen.h"

#include <chrono>

#include "platform/tui/group.h"
#include "platform/tui/view.h"

namespace tui {

namespace {

struct ScreenState {
    TScreenBackend* backend = nullptr;
    TView* root = nullptr;
    TPoint size{80, 25};
    // Row by row, with size.x * size.y entries; resize() changes both together, and the index
    // arithmetic in cell() and setCell() relies on it.
    std::vector<TScreenCell> cells = std::vector<TScreenCell>(80 * 25);
    bool dirty = true;
    bool painting = false;
    long lastFlushMs = 0;  // 0: nothing shown yet
    // A deadline on the nowMs() clock; 0 means no hold.
    long idleHeldUntilMs = 0;
    void (*resizeFollower)() = nullptr;
    bool following = false;
};

// Long work that draws progress is shown at least this often.
constexpr long progressFlushMs = 100;

long nowMs() {
    using namespace std::chrono;
    // The added 1 keeps the result above 0, which lastFlushMs reserves for "nothing shown yet".
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + 1;
}

ScreenState& screen() {
    static ScreenState s;
    return s;
}

// The deepest current view under the root: the one whose cursor shows.
TView* focusedLeaf(TView* root) {
    // Follows the current pointers down until a view is no group or has no current subview. A null
    // root comes straight back as null.
    TView* v = root;
    for (;;) {
        auto* g = dynamic_cast<TGroup*>(v);
        if (g == nullptr || g->current == nullptr) return v;
        v = g->current;
    }
}

}  // namespace

void TScreen::install(TScreenBackend* backend) {
    ScreenState& s = screen();
    s.backend = backend;
    if (backend != nullptr) resize(backend->size());
    s.dirty = true;
    // Back to "nothing shown yet", so drawRequested() does not show a half-built view tree on the
    // new backend before the first regular flush.
    s.lastFlushMs = 0;
}

TScreenBackend* TScreen::backend() { return screen().backend; }

void TScreen::setRoot(TView* root) {
    screen().root = root;
    screen().dirty = true;
}

TView* TScreen::root() { return screen().root; }

int TScreen::width() { return screen().size.x; }
int TScreen::height() { return screen().size.y; }
TPoint TScreen::size() { return screen().size; }

void TScreen::resize(TPoint newSize) {
    ScreenState& s = screen();
    // At least one cell remains, even for a reported size of 0 x 0. The old contents are dropped,
    // and the next paint fills the buffer again.
    if (newSize.x < 1) newSize.x = 1;
    if (newSize.y < 1) newSize.y = 1;
    s.size = newSize;
    s.cells.assign(static_cast<size_t>(newSize.x) * static_cast<size_t>(newSize.y), TScreenCell{});
    s.dirty = true;
}

void TScreen::setResizeFollower(void (*follow)()) { screen().resizeFollower = follow; }

void TScreen::invalidate() { screen().dirty = true; }

void TScreen::drawRequested() {
    ScreenState& s = screen();
    s.dirty = true;
    // With the last flush at 5000, a request at 5060 only marks the screen dirty, while one at
    // 5100 goes on to show it. Requests made by a draw() or by the resize follower stop here too,
    // which prevents recursion.
    if (s.lastFlushMs == 0 || s.painting || s.following || nowMs() - s.lastFlushMs < progressFlushMs) return;
    if (s.resizeFollower != nullptr) {
        s.following = true;
        s.resizeFollower();
        s.following = false;
        // The follower may have painted and so cleared the flag; setting it again makes the flush
        // below repaint for this request.
        s.dirty = true;
    }
    flush();
}
bool TScreen::dirty() { return screen().dirty; }
bool TScreen::painting() { return screen().painting; }

void TScreen::paint() {
    ScreenState& s = screen();
    if (!s.dirty || s.painting) return;
    s.painting = true;
    s.dirty = false;
    // Blanks everything first, so cells that no view draws do not keep old contents.
    for (TScreenCell& c : s.cells) c = TScreenCell{' ', 0x07};
    if (s.root != nullptr && (s.root->state & sfVisible) != 0) s.root->draw();
    s.painting = false;
    // A draw() that asked for another redraw has been painted already.
    s.dirty = false;
}

void TScreen::flush() {
    paint();
    ScreenState& s = screen();
    // Without a backend the buffer has still been painted and can be read through cell(), but no
    // flush time is recorded.
    if (s.backend == nullptr) return;
    s.lastFlushMs = nowMs();
    TPoint cursor{0, 0};
    bool visible = false;
    bool insert = false;
    if (s.root != nullptr) {
        TView* leaf = focusedLeaf(s.root);
        // The cursor shows only if the view wants one, has the focus and is exposed. Its position
        // is tested against the clip in the view's own coordinates and only then converted to the
        // screen's.
        if (leaf != nullptr && leaf->getState(sfCursorVis) && leaf->getState(sfFocused) && leaf->exposed()) {
            TRect clip = leaf->getClipRect();
            if (clip.contains(leaf->cursor)) {
                cursor = leaf->makeGlobal(leaf->cursor);
                visible = true;
                insert = leaf->getState(sfCursorIns);
            }
        }
    }
    s.backend->show(s.cells, s.size, cursor, visible, insert);
}

void TScreen::pause(int ms) {
    flush();
    if (screen().backend != nullptr) screen().backend->pause(ms);
}

// Replaces an earlier deadline instead of adding to it; holdIdle(0) ends the hold at once.
void TScreen::holdIdle(int ms) { screen().idleHeldUntilMs = nowMs() + ms; }

int TScreen::holdIdleLeft() {
    ScreenState& s = screen();
    long left = s.idleHeldUntilMs - nowMs();
    // Forgets a deadline that has passed, so the state reads as no hold.
    if (left <= 0) s.idleHeldUntilMs = 0;
    return left > 0 ? static_cast<int>(left) : 0;
}

TScreenCell TScreen::cell(int x, int y) {
    const ScreenState& s = screen();
    if (x < 0 || y < 0 || x >= s.size.x || y >= s.size.y) return TScreenCell{};
    return s.cells[static_cast<size_t>(y) * static_cast<size_t>(s.size.x) + static_cast<size_t>(x)];
}

void TScreen::setCell(int x, int y, TScreenCell c) {
    ScreenState& s = screen();
    if (x < 0 || y < 0 || x >= s.size.x || y >= s.size.y) return;
    // On a screen 80 wide, column 5 of row 2 is entry 2 * 80 + 5 = 165. Writes outside the screen
    // were dropped above, so views may draw past the edge.
    s.cells[static_cast<size_t>(y) * static_cast<size_t>(s.size.x) + static_cast<size_t>(x)] = c;
}

const std::vector<TScreenCell>& TScreen::cells() { return screen().cells; }

}  // namespace tui
