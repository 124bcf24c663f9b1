// The benches' hands and eyes on the X display: real key and pointer events (XTest) into a
// window found by its title, and every change drawn into that window (XDamage), each with the
// wall-clock time in ms, so a bench can time a gesture to the frame a user sees. Commands on
// standard input, one a line:
//   fenetre <title>        waits for the window (30 s at most), watches it and gives it the focus
//   touche <key>[+<key>]   presses then releases, e.g. "p", "BackSpace", "shift+Tab"
//   clic <x> <y>           a left click at window coordinates
// Answers on standard output: "fenetre <x> <y> <w> <h>", "envoye <t>" as each gesture leaves,
// and "dommage <t> <x> <y> <w> <h>" for each rectangle drawn.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

double maintenant_ms() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string titre_de(Display* d, Window w) {
  std::string titre;
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom net = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long n, reste;
  unsigned char* valeur = nullptr;
  if (XGetWindowProperty(d, w, net, 0, 1024, False, utf8, &type, &format, &n, &reste, &valeur) == Success && valeur) {
    titre.assign(reinterpret_cast<char*>(valeur), n);
    XFree(valeur);
    return titre;
  }
  char* nom = nullptr;
  if (XFetchName(d, w, &nom) && nom) {
    titre = nom;
    XFree(nom);
  }
  return titre;
}

Window chercher(Display* d, Window w, const std::string& titre) {
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && titre_de(d, w) == titre) return w;
  Window racine, parent, *enfants = nullptr;
  unsigned n = 0;
  Window trouvee = 0;
  if (XQueryTree(d, w, &racine, &parent, &enfants, &n)) {
    for (unsigned i = 0; i < n && !trouvee; ++i) trouvee = chercher(d, enfants[i], titre);
    if (enfants) XFree(enfants);
  }
  return trouvee;
}

struct Etat {
  Display* d = nullptr;
  Window fenetre = 0;
  Damage dommage = 0;
  int evenement_dommage = 0;
  std::string titre;  // a window asked for and not yet found
  std::chrono::steady_clock::time_point limite;
};

void lire_dommages(Etat& e) {
  while (XPending(e.d)) {
    XEvent ev;
    XNextEvent(e.d, &ev);
    if (ev.type != e.evenement_dommage + XDamageNotify) continue;
    auto* dn = reinterpret_cast<XDamageNotifyEvent*>(&ev);
    std::printf("dommage %.3f %d %d %d %d\n", maintenant_ms(), dn->area.x, dn->area.y, dn->area.width, dn->area.height);
  }
  std::fflush(stdout);
}

void touche(Etat& e, const std::string& combinaison) {
  std::vector<KeyCode> codes;
  std::stringstream flux(combinaison);
  for (std::string nom; std::getline(flux, nom, '+');) {
    if (nom == "shift") nom = "Shift_L";
    if (nom == "ctrl") nom = "Control_L";
    if (nom == "alt") nom = "Alt_L";
    KeySym s = XStringToKeysym(nom.c_str());
    if (s == NoSymbol) {
      std::fprintf(stderr, "touche inconnue : %s\n", nom.c_str());
      return;
    }
    codes.push_back(XKeysymToKeycode(e.d, s));
  }
  double t = maintenant_ms();
  for (KeyCode c : codes) XTestFakeKeyEvent(e.d, c, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(e.d, *it, False, CurrentTime);
  XFlush(e.d);
  std::printf("envoye %.3f\n", t);
}

void clic(Etat& e, int x, int y) {
  Window enfant;
  int rx = 0, ry = 0;
  XTranslateCoordinates(e.d, e.fenetre, DefaultRootWindow(e.d), x, y, &rx, &ry, &enfant);
  XTestFakeMotionEvent(e.d, -1, rx, ry, CurrentTime);
  XSync(e.d, False);
  double t = maintenant_ms();
  XTestFakeButtonEvent(e.d, 1, True, CurrentTime);
  XTestFakeButtonEvent(e.d, 1, False, CurrentTime);
  XFlush(e.d);
  std::printf("envoye %.3f\n", t);
}

// Looks for the window asked for; once found, watches it and answers.
void chercher_fenetre(Etat& e) {
  if (e.titre.empty()) return;
  e.fenetre = chercher(e.d, DefaultRootWindow(e.d), e.titre);
  if (!e.fenetre) {
    if (std::chrono::steady_clock::now() < e.limite) return;
    e.titre.clear();
    std::printf("fenetre absente\n");
    return;
  }
  e.titre.clear();
  e.dommage = XDamageCreate(e.d, e.fenetre, XDamageReportRawRectangles);
  XRaiseWindow(e.d, e.fenetre);
  XSetInputFocus(e.d, e.fenetre, RevertToParent, CurrentTime);
  XWindowAttributes a{};
  XGetWindowAttributes(e.d, e.fenetre, &a);
  Window enfant;
  int x = 0, y = 0;
  XTranslateCoordinates(e.d, e.fenetre, DefaultRootWindow(e.d), 0, 0, &x, &y, &enfant);
  XSync(e.d, False);
  std::printf("fenetre %d %d %d %d\n", x, y, a.width, a.height);
}

void fenetre(Etat& e, const std::string& titre) {
  if (e.dommage) XDamageDestroy(e.d, e.dommage);
  e.dommage = 0;
  e.fenetre = 0;
  e.titre = titre;
  e.limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  chercher_fenetre(e);
}

}  // namespace

int main() {
  Etat e;
  e.d = XOpenDisplay(nullptr);
  int erreur = 0, ev = 0, maj = 0, min = 0;
  if (!e.d || !XDamageQueryExtension(e.d, &e.evenement_dommage, &erreur) ||
      !XTestQueryExtension(e.d, &ev, &erreur, &maj, &min)) {
    std::fprintf(stderr, "banc_x : pas d'affichage X avec XDamage et XTest\n");
    return 1;
  }
  // A window that went takes its damage object with it: errors about either are expected.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::string tampon;
  pollfd attentes[2] = {{0, POLLIN, 0}, {ConnectionNumber(e.d), POLLIN, 0}};
  for (;;) {
    lire_dommages(e);
    chercher_fenetre(e);
    // Looking for a window, every 10 ms; else only when something comes.
    if (poll(attentes, 2, e.titre.empty() ? -1 : 10) < 0) continue;
    if (attentes[0].revents & (POLLIN | POLLHUP)) {
      char lu[4096];
      ssize_t n = read(0, lu, sizeof lu);
      if (n <= 0) return 0;
      tampon.append(lu, std::size_t(n));
      for (std::size_t fin; (fin = tampon.find('\n')) != std::string::npos;) {
        std::string ligne = tampon.substr(0, fin);
        tampon.erase(0, fin + 1);
        std::istringstream mots(ligne);
        std::string ordre;
        mots >> ordre;
        if (ordre == "fenetre") {
          std::string titre;
          std::getline(mots >> std::ws, titre);
          fenetre(e, titre);
        } else if (ordre == "touche") {
          std::string t;
          mots >> t;
          touche(e, t);
        } else if (ordre == "clic") {
          int x = 0, y = 0;
          mots >> x >> y;
          clic(e, x, y);
        }
        std::fflush(stdout);
      }
    }
  }
}
