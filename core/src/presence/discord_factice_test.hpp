// Test helper: a fake local Discord client listening on a Unix socket in a temporary folder.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "presence/lien_discord.hpp"

namespace hd::test {

struct TrameRecue {
  std::uint32_t opcode;
  std::string charge;
};

class DiscordFactice {
 public:
  // What the fake does once it has read the handshake: write these bytes, then keep reading
  // frames (or close at once when `fermer_apres_reponse`).
  struct Conduite {
    std::string reponse = trame_discord(1, R"({"cmd":"DISPATCH","evt":"READY"})");
    bool fermer_apres_reponse = false;
  };

  DiscordFactice(std::string chemin, Conduite conduite) : chemin_(std::move(chemin)), conduite_(conduite) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, chemin_.c_str(), sizeof adresse.sun_path - 1);
    ::unlink(chemin_.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(fd_, 4) != 0) {
      throw std::runtime_error("socket factice impossible : " + chemin_);
    }
    fil_ = std::thread([this] { servir(); });
  }

  ~DiscordFactice() { arreter(); }

  // Closes the listener and every connection; the socket file goes too.
  void arreter() {
    if (!fil_.joinable()) return;
    fin_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    {
      std::lock_guard<std::mutex> g(m_);
      if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
    }
    fil_.join();
    ::close(fd_);
    ::unlink(chemin_.c_str());
  }

  // Waits until `n` frames have arrived (or a second has passed) and returns what came.
  std::vector<TrameRecue> trames(std::size_t n = 0) {
    std::unique_lock<std::mutex> g(m_);
    cv_.wait_for(g, std::chrono::seconds(1), [&] { return trames_.size() >= n; });
    return trames_;
  }

  int connexions() const { return connexions_.load(); }

 private:
  bool lire(int fd, std::size_t n, std::string& sortie) {
    sortie.assign(n, '\0');
    std::size_t lu = 0;
    while (lu < n) {
      ssize_t r = ::recv(fd, sortie.data() + lu, n - lu, 0);
      if (r <= 0) return false;
      lu += std::size_t(r);
    }
    return true;
  }

  void servir() {
    while (!fin_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      ++connexions_;
      {
        std::lock_guard<std::mutex> g(m_);
        client_ = c;
      }
      bool salue = false;
      std::string tete, charge;
      while (!fin_ && lire(c, 8, tete)) {
        auto e = lire_en_tete_trame(tete);
        if (!lire(c, e.longueur, charge)) break;
        {
          std::lock_guard<std::mutex> g(m_);
          trames_.push_back({e.opcode, charge});
        }
        cv_.notify_all();
        if (!salue) {
          salue = true;
          ::send(c, conduite_.reponse.data(), conduite_.reponse.size(), MSG_NOSIGNAL);
          if (conduite_.fermer_apres_reponse) break;
        }
      }
      {
        std::lock_guard<std::mutex> g(m_);
        client_ = -1;
      }
      ::close(c);
    }
  }

  std::string chemin_;
  Conduite conduite_;
  int fd_ = -1;
  int client_ = -1;
  std::atomic<bool> fin_{false};
  std::atomic<int> connexions_{0};
  std::thread fil_;
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<TrameRecue> trames_;
};

}  // namespace hd::test
