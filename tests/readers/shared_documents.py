"""The documents of the fixtures that the reader tests read, each made once in a run of the
suite: ostrel-convert with one option set on one log, into one kind of file, in a folder that
every reader test shares (OSTREL_READER_DOCUMENTS; its CTest fixture empties it first). A test
that asks for a document that another has made reads that one; without the folder, each test
makes its own in a folder of its own."""

import dataclasses
import hashlib
import json
import os
import pathlib
import subprocess
import tempfile

_FOLDER = os.environ.get("OSTREL_READER_DOCUMENTS")
FOLDER = pathlib.Path(_FOLDER) if _FOLDER else pathlib.Path(tempfile.mkdtemp(prefix="ostrel-"))


@dataclasses.dataclass
class Converted:
    path: pathlib.Path
    returncode: int
    stderr: str


def convert(program, options, log, suffix):
    """The document of `log` that `program -q OPTIONS -o NAME.SUFFIX LOG` writes, with the run's
    exit status and standard error."""
    program = os.path.abspath(program)
    made = os.stat(program).st_mtime_ns
    key = hashlib.sha256(json.dumps([program, made, list(options), str(log), suffix])
                         .encode()).hexdigest()[:24]
    path = FOLDER / f"{key}{suffix}"
    record = FOLDER / f"{key}.json"
    if record.exists():
        outcome = json.loads(record.read_text())
        return Converted(path, outcome["returncode"], outcome["stderr"])
    # Each test writes under a name of its own and renames it: two that make one document at
    # once both give it whole.
    own = FOLDER / f"{key}.{os.getpid()}{suffix}"
    run = subprocess.run([program, "-q", *options, "-o", str(own), str(log)],
                         capture_output=True, text=True)
    if own.exists():
        os.replace(own, path)
    written = FOLDER / f"{key}.{os.getpid()}.json"
    written.write_text(json.dumps({"returncode": run.returncode, "stderr": run.stderr}))
    os.replace(written, record)
    return Converted(path, run.returncode, run.stderr)
