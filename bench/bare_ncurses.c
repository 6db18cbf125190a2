/* The yardstick: the least an ncurses program does to show three lines. */
#include <curses.h>
#include <locale.h>

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  mvaddstr(7, 31, "CASSETTE LABEL");
  mvaddstr(9, 34, "PROGRAM");
  mvaddstr(22, 30, "PRESS B TO BEGIN");
  refresh();
  getch();
  endwin();
  return 0;
}
