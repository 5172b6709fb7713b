/*
 * Collects a multipart form's name/value fields and file parts in the order appended; each call
 * adds one entry, and duplicates are kept.
 */
#include "platform/net/HttpRequestManager.h"

void MultipartFormData::appendField(const std::string& name, const std::string& value) {
    m_fields.emplace_back(name, value);
}

void MultipartFormData::appendFile(const Bytes& data, const std::string& name,
                                   const std::string& fileName, const std::string& mimeType) {
    m_files.push_back(HttpFilePart{name, fileName, mimeType, data});
}
