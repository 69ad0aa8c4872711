// Which topics the help centre shows: the chosen section's, or, while the search box holds
// anything but blanks, every topic of the manual that contains the search text.

// Bengali and Devanagari letters with a nukta can be typed as one code point or as two; both
// sides are brought to one form so either spelling finds the other.
function comparable(text) {
  return text.normalize('NFC').toLowerCase();
}

function topicMatches(topic, needle) {
  return [topic.title, topic.description, ...topic.steps].some((text) =>
    comparable(text).includes(needle),
  );
}

// True while the search box holds anything at all, blanks included: the section list is hidden.
export function isSearching(searchText) {
  return searchText !== '';
}

// [{sectionId, topic}] in section order, then topic order. The untrimmed text is what is matched:
// leading and trailing blanks are part of it.
export function shownTopics(manual, sectionId, searchText) {
  if (searchText.trim() === '') {
    return (manual.topics[sectionId] ?? []).map((topic) => ({ sectionId, topic }));
  }
  const needle = comparable(searchText);
  return manual.sections.flatMap(({ id }) =>
    (manual.topics[id] ?? [])
      .filter((topic) => topicMatches(topic, needle))
      .map((topic) => ({ sectionId: id, topic })),
  );
}
