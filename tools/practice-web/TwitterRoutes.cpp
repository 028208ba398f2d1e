// The screenshot posts: the latest image and text of each account, kept
// under "twitter/"; and the link page a desktop browser opens, which links
// nothing (the practice service knows no social network).
#include <httplib.h>

#include "PracticeWeb.h"

namespace tal::practiceweb {

namespace {

constexpr size_t kMaxImageBytes = 4u << 20;
constexpr size_t kMaxTweetBytes = 4096;

}  // namespace

void AddTwitterRoutes(PracticeWeb& web) {
    web.Post("/twitter/upload", [](const httplib::Request& req, httplib::Response& res, PracticeWeb& service) {
        if (!service.TokenValid(req)) return PracticeWeb::Json(res, R"({"Result":0,"Error":"token"})", 403);
        const std::string image = PracticeWeb::FieldText(req, "image");
        const std::string tweet = PracticeWeb::FieldText(req, "tweet");
        if (image.empty() || image.size() > kMaxImageBytes || tweet.size() > kMaxTweetBytes)
            return PracticeWeb::Json(res, R"({"Result":0,"Error":"post"})", 400);
        // TokenValid accepted the AID as plain digits: a safe file name.
        const std::string folder = "twitter/" + PracticeWeb::FieldText(req, "AID");
        if (!service.WriteData(folder + "/image.jpg", image) || !service.WriteData(folder + "/tweet.txt", tweet))
            return PracticeWeb::Json(res, R"({"Result":0,"Error":"store"})", 500);
        PracticeWeb::Json(res, R"({"Result":1})");
    }, kMaxImageBytes + kMaxTweetBytes + kFormSlack);
    web.Get("/twitter/auth", [](const httplib::Request&, httplib::Response& res, PracticeWeb&) {
        res.set_content(
            "<!doctype html><html><body><p>The practice web service links no social network; "
            "screenshot posts stay with it.</p></body></html>",
            "text/html; charset=utf-8");
    });
}

}  // namespace tal::practiceweb
