/*
 * Shows desktop notifications one at a time on a worker thread. notifier queues a request under
 * the mutex and wakes boucle, which takes it out, prepares its body for the current server, shows
 * it through libnotify and answers through the request's handle. The destructor raises the stop
 * flag and joins, which waits until the requests still queued have been handled.
 */
#include "shell/notifications.hpp"

#include <libnotify/notify.h>

#include <cstring>

#include "shell/gobjet.hpp"

namespace hd {
namespace {

// Asked at each bubble: the notification server may have been replaced since the last one.
bool serveur_lit_le_balisage() {
  GList* capacites = notify_get_server_caps();
  bool lit = false;
  for (GList* c = capacites; c; c = c->next) {
    if (c->data && std::strcmp(static_cast<const char*>(c->data), "body-markup") == 0) lit = true;
  }
  // The caller owns both the list and its strings.
  g_list_free_full(capacites, g_free);
  return lit;
}

}  // namespace

// Not the page's HTML escaping: quotes stay as they are, since some servers show a character
// reference such as &#39; literally, and French text is full of apostrophes.
std::string corps_de_bulle(const std::string& corps, bool balisage) {
  if (!balisage) return corps;
  std::string sortie;
  sortie.reserve(corps.size());
  for (char c : corps) {
    // One pass over the input, so an added "&" is not escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    switch (c) {
      case '&': sortie += "&amp;"; break;
      case '<': sortie += "&lt;"; break;
      case '>': sortie += "&gt;"; break;
      default: sortie += c;
    }
  }
  return sortie;
}

Notificateur::Notificateur(IdentiteBulle identite) : identite_(std::move(identite)) {}

Notificateur::~Notificateur() {
  {
    // Set under the mutex, or the worker could test the flag, miss the wake-up and sleep forever.
    std::lock_guard<std::mutex> garde(verrou_);
    arret_ = true;
  }
  signal_.notify_all();
  // Not joinable if no notification was ever requested.
  if (fil_.joinable()) fil_.join();
}

void Notificateur::notifier(std::string titre, std::string corps, std::shared_ptr<PoigneeReponse> reponse) {
  {
    std::lock_guard<std::mutex> garde(verrou_);
    file_.push_back({std::move(titre), std::move(corps), std::move(reponse)});
    // Started under the lock so that two simultaneous first calls cannot both create the thread.
    if (!fil_.joinable()) fil_ = std::thread([this] { boucle(); });
  }
  signal_.notify_one();
}

void Notificateur::boucle() {
  // libnotify is used from this thread alone.
  bool pret = notify_init(identite_.nom_application.c_str());
  Objet<GdkPixbuf> image;
  if (!identite_.icone_installee) {
    // The pixbuf borrows the pixels without copying them; identite_ outlives it because the
    // destructor joins this thread.
    image = Objet<GdkPixbuf>(gdk_pixbuf_new_from_data(identite_.icone.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                      IconeFenetre::kCote, IconeFenetre::kCote,
                                                      IconeFenetre::kCote * 4, nullptr, nullptr));
  }
  const char* nom_icone = identite_.icone_installee ? identite_.entree.c_str() : nullptr;
  for (;;) {
    Demande demande;
    {
      std::unique_lock<std::mutex> garde(verrou_);
      signal_.wait(garde, [this] { return arret_ || !file_.empty(); });
      // Empty here means a stop was requested; while requests remain, they are served first.
      if (file_.empty()) break;
      demande = std::move(file_.front());
      file_.pop_front();
    }
    if (!pret) {
      demande.reponse->repondre(Reponse::echec("Notifications indisponibles sur ce bureau."));
      continue;
    }
    // An empty body skips the query to the server.
    const std::string corps = corps_de_bulle(demande.corps, !demande.corps.empty() && serveur_lit_le_balisage());
    Objet<NotifyNotification> n(notify_notification_new(
        demande.titre.c_str(), corps.empty() ? nullptr : corps.c_str(), nom_icone));
    notify_notification_set_app_name(n.get(), identite_.nom_application.c_str());
    if (!identite_.entree.empty()) notify_notification_set_hint_string(n.get(), "desktop-entry", identite_.entree.c_str());
    if (image) notify_notification_set_image_from_pixbuf(n.get(), image.get());
    GError* erreur = nullptr;
    if (notify_notification_show(n.get(), &erreur)) {
      demande.reponse->repondre(Reponse::succes(nullptr));
    } else {
      demande.reponse->repondre(Reponse::echec(std::string("Impossible d'afficher la notification : ") +
                                               (erreur ? erreur->message : "raison inconnue")));
      // Freed only after its message has been copied into the answer.
      if (erreur) g_error_free(erreur);
    }
  }
  if (pret) notify_uninit();
}

}  // namespace hd
