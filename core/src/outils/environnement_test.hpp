// Test helpers: a temporary folder and environment variables restored on exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace hd::test {

// Owns a fresh folder for the life of the object; the destructor removes it with all it holds.
class DossierTemporaire {
 public:
  DossierTemporaire() {
    // mkdtemp writes the chosen name over the X's, so it needs a buffer it may change.
    std::string modele = (std::filesystem::temp_directory_path() / "hatcheryden-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~DossierTemporaire() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignore;
    std::filesystem::remove_all(chemin_, ignore);
  }
  const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

class VariableTemporaire {
 public:
  // nullopt unsets it.
  VariableTemporaire(std::string nom, const std::optional<std::string>& valeur) : nom_(std::move(nom)) {
    // Copied before the change, since setenv or unsetenv may invalidate the pointer from getenv.
    if (const char* v = std::getenv(nom_.c_str())) avant_ = v;
    if (valeur) ::setenv(nom_.c_str(), valeur->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }
  ~VariableTemporaire() {
    if (avant_) ::setenv(nom_.c_str(), avant_->c_str(), 1);
    else ::unsetenv(nom_.c_str());
  }

 private:
  std::string nom_;
  std::optional<std::string> avant_;
};

}  // namespace hd::test
