NAME = "enigma"
COMMIT = ""
SOURCE = "enigma"
FAMILIES = []
CALLERS = [True]
CALLERS_DATA = []


class Board:
    def __init__(self, boards_dir, work, log):
        pass

    def present(self):
        return False
