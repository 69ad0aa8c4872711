export default function ListPager() { return null; }
