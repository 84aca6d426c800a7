"""Runs one snow program under a private Xvfb server with no one watching: presses the
keys that bring up its scenes, saves a PNG screenshot of each, presses the key that
ends the program, and prints each PNG's path. Arguments after the folder go to the
program.

usage: show_under_xvfb.py PROGRAM_PATH snow_scenes|snow_house OUTPUT_FOLDER [ARGUMENT...]
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "xvfb"))
import harness  # noqa: E402

TITLE = "NINSOARE"
SNOW_TIME = 4.0  # seconds of snowfall before each screenshot
SET_UP_TIME = 1.0  # seconds for a scene's set-up drawing before its start key

# Per program: (keys to press, seconds to wait, PNG name or None), in order. The last
# step's key ends the program.
def scenario(snow_time):
    return {
        "snow_scenes": [
            ("space", snow_time, "snow_scenes-scene1.png"),  # starts scene 1
            ("space", SET_UP_TIME, None),                    # ends scene 1, shows scene 2's set-up
            ("space", snow_time, "snow_scenes-scene2.png"),  # starts scene 2
            ("space", 0, None),                              # ends the program
        ],
        "snow_house": [
            (None, snow_time, "snow_house.png"),             # snow falls from the start
            ("space", 0, None),                              # ends the program
        ],
    }


SCENARIOS = scenario(SNOW_TIME)

# The pictures in docs/ show what each program is about: snow_house after about a minute,
# with snow piled on the roof, the tree and the ground; snow_scenes at the pass rate a
# person watches (uncapped, its screen is white within seconds), while flakes still fall.
# Per program: (arguments, steps).
DOCS_SCENARIOS = {
    "snow_scenes": (["--passes-per-second", "60"], scenario(SNOW_TIME)["snow_scenes"]),
    "snow_house": ([], scenario(60.0)["snow_house"]),
}


def show(path, name, folder, arguments):
    os.makedirs(folder, exist_ok=True)
    display = harness.start_display()
    try:
        program = display.run_program(path, args=arguments)
        window = display.wait_window(TITLE, program=program)
        time.sleep(SET_UP_TIME)
        for key, seconds, png in SCENARIOS[name]:
            if key is not None:
                display.press(key, window)
            time.sleep(seconds)
            if png is not None:
                picture = display.screenshot(window)
                print(os.path.abspath(picture.save_png(os.path.join(folder, png))), flush=True)
        status = program.wait()
        if status != 0:
            raise harness.HarnessError(f"{name} ended with status {status}\n{program.describe_output()}")
        print(program.stdout(), end="", flush=True)
    finally:
        display.stop()


def main(path, name, folder, *arguments):
    try:
        show(path, name, folder, arguments)
    except harness.HarnessError as error:
        print(f"run: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[2] not in SCENARIOS:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
