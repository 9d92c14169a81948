"""The processes of a board that run-boards starts."""

import os
import subprocess


def stop(process):
    """Stops `process` and every process it started."""
    try:
        os.killpg(process.pid, 15)
        process.wait(timeout=5)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, 9)
        except ProcessLookupError:
            pass
        process.wait()
