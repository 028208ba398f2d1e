#pragma once
// Where the practice web service files the linked settings: one JSON file per
// world and account (and character), the world's name hashed so that no name
// ever steers a path; sections of a save merged into what is stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include <json/value.h>

#include "RouteFields.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace tal::practiceweb {

class PracticeWeb;

// A stored settings document is never larger; a bigger save is refused.
inline constexpr size_t kMaxStoredDocument = 1u << 20;
// Worlds one account keeps settings for (and documents of characters across them).
inline constexpr size_t kMaxAccountFiles = 8;
inline constexpr size_t kMaxCharacterFiles = 64;

// The stored object under the name; null when none (or unreadable).
Json::Value ReadStored(const PracticeWeb& web, const std::string& name);
// Each member of the request's "data" object replaces the stored one; false
// when the field holds no such document.
bool MergeSave(PracticeWeb& web, const httplib::Request& req, const std::string& name);
void Refuse(httplib::Response& res, int status, const char* why);

}  // namespace tal::practiceweb
