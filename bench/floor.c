/* The physical floor of a hook: the least a program can do to deliver one message to the pet.
 * Built statically, so the loader has nothing to map.
 *   floor notify   connect, write one JSON line, close
 *   floor hook     also read the payload on standard input first (80 ms first wait, 10 ms after
 *                  each chunk, at most 65536 bytes) and print the tool's answer */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static void readPayload(void) {
  static char payload[65536];
  size_t collected = 0;
  int timeout = 80;
  while (collected < sizeof payload) {
    struct pollfd entry = {0, POLLIN, 0};
    if (poll(&entry, 1, timeout) <= 0 || !(entry.revents & (POLLIN | POLLHUP))) break;
    size_t want = sizeof payload - collected;
    ssize_t got = read(0, payload + collected, want < 4096 ? want : 4096);
    if (got <= 0) break;
    collected += (size_t)got;
    timeout = 10;
  }
}

int main(int argc, char** argv) {
  int hook = argc > 1 && strcmp(argv[1], "hook") == 0;
  if (hook) readPayload();

  const char* dataHome = getenv("XDG_DATA_HOME");
  struct sockaddr_un address;
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  snprintf(address.sun_path, sizeof address.sun_path, "%s/Tailwick/tailwick.sock",
           dataHome ? dataHome : "");

  const char* line =
      hook ? "{\"message\":\"Woof! Done!\",\"source\":\"claude-code\",\"state\":\"done\",\"ttl\":6,"
             "\"type\":\"agent_state\"}\n"
           : "{\"source\":\"cli\",\"state\":\"done\",\"type\":\"agent_state\"}\n";
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd >= 0 && connect(fd, (struct sockaddr*)&address, sizeof address) == 0) {
    send(fd, line, strlen(line), MSG_NOSIGNAL);
  }
  if (fd >= 0) close(fd);
  if (hook) fputs("{}\n", stdout);
  return 0;
}
