// The least a full-screen text program does before its first frame: start
// the terminal library, fill every cell of an 80 x 25 screen in colour, and
// show it. The start-up benchmark measures the front end against it. Waits
// for a key, then ends.
#include <curses.h>

int main() {
    initscr();
    start_color();
    init_pair(1, COLOR_WHITE, COLOR_BLUE);
    init_pair(2, COLOR_BLACK, COLOR_CYAN);
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    for (int row = 0; row < 25; ++row) {
        attrset(COLOR_PAIR(row % 2 + 1));
        for (int column = 0; column < 80; ++column) mvaddch(row, column, static_cast<chtype>('A' + (row + column) % 26));
    }
    mvaddstr(24, 70, "END");  // the last row's text, which the benchmark waits for
    refresh();
    getch();
    endwin();
    return 0;
}
