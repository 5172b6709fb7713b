/*
 * Declares the blocklist helper, which borrows an XmppLink that must outlive it; fetch, add and
 * remove all go through that link, and add and remove share one private change().
 */
#pragma once

#include <string>

#include "platform/chat/ImTypes.h"

class XmppLink;

// The member's blacklist: the server's blocking list. Kit thread only.
class XmppBlocklist {
public:
    explicit XmppBlocklist(XmppLink& link) : m_link(link) {}

    void fetch(ImUserIdsSuccess success, ImFailure failure);
    void add(const std::string& userId, ImDone success, ImFailure failure);
    void remove(const std::string& userId, ImDone success, ImFailure failure);

private:
    void change(const char* verb, const std::string& userId, ImDone success, ImFailure failure);

    XmppLink& m_link;
};
