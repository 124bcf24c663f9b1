/*
 * Subclasses GIO's memory input stream to change one thing, the priority of its async reads:
 * flux_page fills an instance with the caller's string, and the override hands each such read to
 * the parent.
 */
#include "shell/flux_page.hpp"

#include <utility>

namespace {

struct HdFluxPage {
  // Must stay first: GObject casts between instance and parent by address.
  GMemoryInputStream parent;
};

struct HdFluxPageClass {
  GMemoryInputStreamClass parent;
};

G_DEFINE_TYPE(HdFluxPage, hd_flux_page, G_TYPE_MEMORY_INPUT_STREAM)

// Whatever priority the reader asks for.
void lire_plus_tard(GInputStream* flux, void* tampon, gsize taille, int, GCancellable* annulation,
                    GAsyncReadyCallback rappel, gpointer donnees) {
  G_INPUT_STREAM_CLASS(hd_flux_page_parent_class)
      ->read_async(flux, tampon, taille, hd::kPrioriteLecturePage, annulation, rappel, donnees);
}

void hd_flux_page_class_init(HdFluxPageClass* classe) { G_INPUT_STREAM_CLASS(classe)->read_async = lire_plus_tard; }

void hd_flux_page_init(HdFluxPage*) {}

}  // namespace

namespace hd {

GInputStream* flux_page(std::string octets) {
  // On the heap so the bytes keep their address, even a short string's stored inside the object.
  auto* tenus = new std::string(std::move(octets));
  GBytes* bytes = g_bytes_new_with_free_func(tenus->data(), tenus->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, tenus);
  auto* flux = static_cast<GMemoryInputStream*>(g_object_new(hd_flux_page_get_type(), nullptr));
  g_memory_input_stream_add_bytes(flux, bytes);
  // The stream holds its own reference; the string is deleted with the last one.
  g_bytes_unref(bytes);
  return G_INPUT_STREAM(flux);
}

}  // namespace hd
