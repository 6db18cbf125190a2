/* exec-stamp FILE PROGRAM [ARGS...]: writes the monotonic clock in
   nanoseconds to FILE, then executes PROGRAM in its place. */
#include <stdio.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fputs("usage: exec-stamp FILE PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) {
    perror(argv[1]);
    return 2;
  }
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(out);
  execv(argv[2], argv + 2);
  perror(argv[2]);
  return 127;
}
