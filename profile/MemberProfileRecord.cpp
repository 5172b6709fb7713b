/*
 * Reads a member's profile answer. The record keeps the answer's data only when it is a
 * dictionary, and its getters turn fields into the texts the screens show.
 * MemberProfileLists::fill turns the record's "accounts" and "imgs" into game, album and photo
 * lists.
 */
#include "profile/MemberProfileRecord.h"

#include "Utils/Tools/ResponseEnvelope.h"

MemberProfileRecord::MemberProfileRecord(const Value& dictionary) {
    // Otherwise the default empty dictionary stays, so every lookup still has a dictionary to
    // read.
    if (dictionary.isDictionary()) {
        m_dictionary = dictionary;
    }
}

MemberProfileRecord MemberProfileRecord::fromAnswer(const Value& answer) {
    return MemberProfileRecord(ResponseEnvelope::data(answer));
}

std::string MemberProfileRecord::memberIdText() const {
    return m_dictionary["memberId"].text();
}

std::string MemberProfileRecord::genderText() const {
    return m_dictionary["gender"].text() == "m" ? "男" : "女";
}

std::string MemberProfileRecord::nameLine() const {
    return nickname() + "   " + genderText();
}

std::string MemberProfileRecord::countsText() const {
    return "粉丝:" + m_dictionary["fans"].text() +
           "   |    关注:" + m_dictionary["followings"].text();
}

bool MemberProfileRecord::isFollowing() const {
    return m_dictionary["following"].text() == "1";
}

void MemberProfileLists::clear() {
    games.clear();
    album.clear();
    // Cleared in place rather than replaced, so every holder of the shared pointers sees the new
    // contents.
    photoUrls->clear();
    photoIds->clear();
}

void MemberProfileLists::fill(const MemberProfileRecord& record) {
    clear();
    // An account entry that is not a dictionary is dropped without any other effect.
    for (const Value& entry : ResponseEnvelope::arrayOf(record["accounts"]).items()) {
        if (entry.isDictionary()) {
            games.push_back(SelfGameModel::fromDictionary(entry));
        }
    }
    for (const Value& entry : ResponseEnvelope::arrayOf(record["imgs"]).items()) {
        // Both keys are checked before any push, so all three lists grow together or not at all.
        if (!entry.isDictionary() || entry["imgUrl"].isNone() || entry["imgId"].isNone()) {
            continue;
        }
        album.push_back(SelfAlbumModel::fromDictionary(entry));
        photoUrls->push_back(entry["imgUrl"].text());
        photoIds->push_back(entry["imgId"].text());
    }
}
