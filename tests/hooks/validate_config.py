#!/usr/bin/python3
"""Checks a configuration file that install-hooks wrote the way the AI tool will read it.

  validate_config.py schema SCHEMA FILE     FILE is valid against the JSON Schema SCHEMA
  validate_config.py codex FILE CLI_PATH    FILE parses as TOML and its top-level notify is
                                            exactly [CLI_PATH, "codex-hook"]

Exits 0 when the file passes; otherwise prints why on standard error and exits 1.
Needs Python 3.11 (tomllib) and the jsonschema package (Debian: python3-jsonschema).
"""
import json
import sys
import tomllib

import jsonschema


def check_schema(schema_path, file_path):
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(file_path, encoding="utf-8") as f:
        document = json.load(f)
    validator = jsonschema.validators.validator_for(schema)(schema)
    errors = sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))
    for error in errors:
        location = "/".join(str(part) for part in error.absolute_path)
        print(f"{file_path}: /{location}: {error.message}", file=sys.stderr)
    return not errors


def check_codex(file_path, cli_path):
    with open(file_path, "rb") as f:
        document = tomllib.load(f)
    notify = document.get("notify")
    expected = [cli_path, "codex-hook"]
    if notify != expected:
        print(f"{file_path}: notify is {notify!r}, expected {expected!r}", file=sys.stderr)
        return False
    return True


def main(argv):
    if len(argv) == 4 and argv[1] == "schema":
        return 0 if check_schema(argv[2], argv[3]) else 1
    if len(argv) == 4 and argv[1] == "codex":
        return 0 if check_codex(argv[2], argv[3]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
