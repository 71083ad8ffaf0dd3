/* Runs the program named by its arguments and writes the program's peak resident size, in KiB,
 * to descriptor 3. A process's peak size is inherited through vfork and kept across exec, so a
 * program started straight from the (large) harness would report the harness's size; a child
 * forked from this tiny static program starts from almost nothing. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 1;
  dprintf(3, "%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
