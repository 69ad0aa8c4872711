// The help centre: the user manual in Bengali, English and Hindi, by section or by search.
import { useState } from 'react';
import HelpHeader from './HelpHeader.jsx';
import HelpSearchBox from './HelpSearchBox.jsx';
import { isSearching, shownTopics } from './manualSearch.js';
import SectionList from './SectionList.jsx';
import TopicCard from './TopicCard.jsx';
import { useManualLanguage } from './useManualLanguage.js';

export default function HelpCenterPage() {
  const [manual, chooseLanguage] = useManualLanguage();
  const [sectionId, setSectionId] = useState('getting_started');
  const [searchText, setSearchText] = useState('');
  const topics = shownTopics(manual, sectionId, searchText);
  const searching = isSearching(searchText);

  return (
    <div lang={manual.code} className="mx-auto max-w-6xl space-y-4">
      <HelpHeader manual={manual} onChooseLanguage={chooseLanguage} />
      <HelpSearchBox
        value={searchText}
        placeholder={manual.searchPlaceholder}
        onChange={setSearchText}
      />
      <div className={searching ? '' : 'grid gap-4 md:grid-cols-[15rem_minmax(0,1fr)]'}>
        {!searching && (
          <SectionList sections={manual.sections} chosen={sectionId} onChoose={setSectionId} />
        )}
        <section aria-label="Manual topics" className="space-y-4">
          {topics.map(({ sectionId: topicSection, topic }) => (
            <TopicCard key={`${topicSection}:${topic.title}`} topic={topic} />
          ))}
          {topics.length === 0 && (
            <p className="rounded-xl border border-dashed border-slate-300 bg-white p-8 text-center text-sm text-slate-500">
              {`No manual guides found matching "${searchText}".`}
            </p>
          )}
        </section>
      </div>
    </div>
  );
}
