#pragma once
// The outside services' identifiers and the consent links, read from
// content/shell/services.json (never built into the code). A missing or bad
// file logs an error and gives empty values: the links then open nothing.
#include <string>

struct ServicesConfig {
  std::string privacyPolicyLink;
  std::string termConditionsLink;
  std::string adsAppId;
  std::string pushSenderId;

  // The shipped file, read once per process.
  static const ServicesConfig& Shipped();
  // Reads a file's text; fields absent or of the wrong type stay empty.
  static ServicesConfig FromJson(const std::string& text);
};
