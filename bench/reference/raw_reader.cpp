// The yardstick of the paste benchmark: a process that puts its terminal in
// raw mode and reads the bytes it is given, discarding them. It prints
// "ready" when it reads, and "done" once it has read the number of bytes
// named on its command line. After each read it writes one carriage return,
// as kelvor writes its screen update after each batch it reads: a writer
// that waits for the reader's output to go on is woken alike for both.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const long wanted = std::atol(argv[1]);
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return 2;
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  if (write(STDOUT_FILENO, "ready", 5) != 5) return 2;
  long total = 0;
  char buffer[4096];
  while (total < wanted) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) break;
    total += count;
    if (write(STDOUT_FILENO, "\r", 1) != 1) break;
  }
  if (write(STDOUT_FILENO, "\r\ndone", 6) != 6) return 2;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return total >= wanted ? 0 : 1;
}
