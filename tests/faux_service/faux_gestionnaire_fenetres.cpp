// The window manager's part of a title bar's close button: it asks the window to close
// (WM_DELETE_WINDOW), which the toolkit turns into the window's delete event. The tests' display has
// no window manager, and xdotool has no such gesture.
//   faux-gestionnaire-fenetres <window id>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage : faux-gestionnaire-fenetres <fenêtre>\n");
    return 2;
  }
  char* fin = nullptr;
  unsigned long fenetre = std::strtoul(argv[1], &fin, 0);
  if (!fin || *fin != '\0' || fenetre == 0) return 2;
  Display* affichage = XOpenDisplay(nullptr);
  if (!affichage) {
    std::fprintf(stderr, "aucun affichage\n");
    return 1;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = fenetre;
  e.xclient.message_type = XInternAtom(affichage, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(affichage, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  Status envoye = XSendEvent(affichage, fenetre, False, NoEventMask, &e);
  XSync(affichage, False);
  XCloseDisplay(affichage);
  return envoye ? 0 : 1;
}
