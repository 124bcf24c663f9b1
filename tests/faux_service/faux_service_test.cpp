// The fake's own scripting routes, as the page and end-to-end lanes drive the program.
#include "faux_service.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

namespace hd::faux {
namespace {

TEST(ServiceFacticePilote, ScriptsRoutesFileEtRequetesEnregistrees) {
  ServiceFactice service(0, true);
  httplib::Client client("127.0.0.1", service.port());
  ASSERT_TRUE(client.Post("/__faux/sur",
                          R"({"methode":"GET","chemin":"/api/moi","reponse":{"statut":200,"corps":{"pseudo":"Zoé"}}})",
                          "application/json"));
  ASSERT_TRUE(client.Post("/__faux/ensuite", R"({"statut":418,"corps":"thé","type":null})", "application/json"));

  auto moi = client.Get("/api/moi?x=1");
  ASSERT_TRUE(moi);
  EXPECT_EQ(moi->status, 200);
  EXPECT_EQ(moi->body, R"({"pseudo":"Zoé"})");
  EXPECT_EQ(client.Get("/api/moi")->status, 200);  // a route answers every call
  auto autre = client.Post("/api/autre", "corps", "text/plain");
  ASSERT_TRUE(autre);
  EXPECT_EQ(autre->status, 418);
  EXPECT_EQ(client.Get("/api/encore")->body, "{}");  // the queue is spent: the default

  auto liste = client.Get("/__faux/requetes");
  ASSERT_TRUE(liste);
  auto requetes = nlohmann::json::parse(liste->body);
  ASSERT_EQ(requetes.size(), 4u);
  EXPECT_EQ(requetes[0]["cible"], "/api/moi?x=1");
  EXPECT_EQ(requetes[2]["methode"], "POST");
  EXPECT_EQ(requetes[2]["corps"], "corps");
  EXPECT_EQ(requetes[2]["en_tetes"]["content-type"], "text/plain");

  ASSERT_TRUE(client.Post("/__faux/oublier", "", "application/json"));
  EXPECT_EQ(client.Get("/__faux/requetes")->body, "[]");
  EXPECT_EQ(client.Post("/__faux/inconnue", "{}", "application/json")->status, 404);
  EXPECT_EQ(client.Post("/__faux/ensuite", "pas du JSON", "application/json")->status, 400);
}

}  // namespace
}  // namespace hd::faux
