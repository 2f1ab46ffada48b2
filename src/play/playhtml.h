#pragma once

#include "play/playbooklayout.h"

#include <QByteArray>

// Plays as one web page each, or a playbook of them in one page, that any phone or computer
// browser plays offline: the court and each step's marks as SVG drawn by the play painter, the
// pieces moving along positions the play library samples, the notes, play and pause, the
// steps one by one. The page is one file that loads nothing: its policy forbids every request.
namespace play {

// Samples of the pieces' positions a second of a step; the page interpolates between them.
inline constexpr int kHtmlSampleRate = 20;

// The page of the plays given (one play: a page for it; more: a list to pick from).
QByteArray playsHtml(const QList<TitledPlay> &plays);

// Writes the page, whole or not at all; returns an empty string or the reason, for a person.
QString writePlaysHtml(const QString &path, const QList<TitledPlay> &plays);

} // namespace play
