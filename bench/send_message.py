"""The same job in Python, for context: optionally read the hook payload, then send one line."""
import json
import os
import select
import socket
import sys


def read_payload():
    collected = b""
    timeout = 0.08
    while len(collected) < 65536:
        ready, _, _ = select.select([sys.stdin.buffer], [], [], timeout)
        if not ready:
            break
        chunk = os.read(0, min(4096, 65536 - len(collected)))
        if not chunk:
            break
        collected += chunk
        timeout = 0.01
    return collected


def main():
    hook = len(sys.argv) > 1 and sys.argv[1] == "hook"
    message = {"type": "agent_state", "state": "done", "source": "cli"}
    if hook:
        try:
            json.loads(read_payload() or b"{}")
        except ValueError:
            pass
        message.update(message="Woof! Done!", source="claude-code", ttl=6)
    path = os.path.join(os.environ.get("XDG_DATA_HOME", ""), "Tailwick", "tailwick.sock")
    line = json.dumps(message, separators=(",", ":"), sort_keys=True) + "\n"
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(path)
            s.sendall(line.encode())
    except OSError:
        pass
    if hook:
        print("{}")


main()
