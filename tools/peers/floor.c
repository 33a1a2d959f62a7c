/* The floor: a bare SDL2 program drawing the same frame (SDL_image for the
   pictures), presenting it, and exiting; or presenting FRAMES frames to time them.
   Prints "present MS" (since T0_NS, CLOCK_MONOTONIC) and "frame MS". */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int frames = argc > 2 ? atoi(argv[2]) : 0;
  /* The window's memory, not a GL texture behind it, as trovik presents. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO);
  IMG_Init(IMG_INIT_PNG);
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  FILE* f = fopen(argv[1], "r");
  char file[4096];
  float x, y, pw, ph;
  SDL_Texture* tex[256];
  SDL_Rect dst[256];
  int n = 0;
  while (n < 256 && fscanf(f, "%4095s %f %f %f %f", file, &x, &y, &pw, &ph) == 5) {
    tex[n] = IMG_LoadTexture(r, file);
    dst[n] = (SDL_Rect){(int)(x - pw / 2), (int)(1280 - y - ph / 2), (int)pw, (int)ph};
    ++n;
  }
  fclose(f);
  const char* t0 = getenv("T0_NS");
  double spent = 0;
  for (int i = 0; i <= frames; ++i) {
    const double start = NowMs();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_RenderClear(r);
    for (int k = 0; k < n; ++k) SDL_RenderCopy(r, tex[k], NULL, &dst[k]);
    SDL_RenderPresent(r);
    if (i == 0 && t0) printf("present %.1f\n", NowMs() - atof(t0) / 1e6);
    if (i > 0) spent += NowMs() - start;
  }
  if (frames > 0) printf("frame %.3f\n", spent / frames);
  SDL_Quit();
  return 0;
}
