# The SDL2 game window backend and the `trovik` executable.
