// first_frame: runs a program on the X display and reports when its first frame settled and how
// much memory it took, for bench/app/first_page.sh.
//
//   first_frame [--region X,Y,W,H] STABLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]
//
// The screen is read (its pixels hashed) every few milliseconds from just before the program is
// started; the first frame has settled when the screen has not changed for STABLE_MS. With
// --region only that rectangle of the screen is watched (the pages, say, without the page count
// that a large book's layout fills in after the first page is shown). Printed on
// one line: seconds from exec to the last change, the program's peak resident memory in kB
// (VmHWM, read before it is ended), and how many changes were seen. The program is then ended
// with SIGTERM (SIGKILL if it lingers). Exit status 1 when nothing changed before TIMEOUT_MS or
// the program ended by itself.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static uint64_t ScreenHash(Display* d, Window root, int x, int y, int w, int h) {
  XImage* img = XGetImage(d, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  uint64_t hash = 0xcbf29ce484222325ull;
  const size_t words = (size_t)img->bytes_per_line * (size_t)h / 8;
  const uint64_t* p = (const uint64_t*)img->data;
  for (size_t i = 0; i < words; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
  XDestroyImage(img);
  return hash;
}

static long PeakKb(pid_t pid) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  long kb = -1;
  if (!f) return kb;
  while (fgets(line, sizeof line, f))
    if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
  fclose(f);
  return kb;
}

int main(int argc, char** argv) {
  int x = 0, y = 0, w = 0, h = 0;
  if (argc > 2 && strcmp(argv[1], "--region") == 0) {
    if (sscanf(argv[2], "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || x < 0 || y < 0 || w <= 0 || h <= 0) {
      fprintf(stderr, "first_frame: --region wants X,Y,W,H\n");
      return 2;
    }
    argc -= 2;
    argv += 2;
  }
  if (argc < 5 || strcmp(argv[3], "--") != 0) {
    fprintf(stderr,
            "usage: first_frame [--region X,Y,W,H] STABLE_MS TIMEOUT_MS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  const double stable = atof(argv[1]) / 1000, timeout = atof(argv[2]) / 1000;
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  XWindowAttributes a;
  XGetWindowAttributes(d, root, &a);
  if (w == 0) {
    w = a.width;
    h = a.height;
  } else if (x + w > a.width || y + h > a.height) {
    fprintf(stderr, "first_frame: the region is not inside the %dx%d screen\n", a.width, a.height);
    return 2;
  }
  uint64_t last = ScreenHash(d, root, x, y, w, h);

  const double start = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[4], argv + 4);
    _exit(127);
  }
  double changed = -1;
  int changes = 0, ended = 0;
  for (;;) {
    usleep(3000);
    const double t = Now();
    const uint64_t now = ScreenHash(d, root, x, y, w, h);
    if (now != last) {
      last = now;
      changed = t;
      ++changes;
    }
    if (waitpid(pid, NULL, WNOHANG) == pid) {
      ended = 1;
      break;
    }
    if (changes && t - changed >= stable) break;
    if (t - start >= timeout) break;
  }
  const long kb = ended ? -1 : PeakKb(pid);
  if (!ended) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300 && waitpid(pid, NULL, WNOHANG) != pid; ++i) usleep(10000);
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
  }
  printf("%.3f %ld %d\n", changes ? changed - start : -1.0, kb, changes);
  return changes && !ended ? 0 : 1;
}
