export default function PosCounterPage() { return <h1>PosCounterPage</h1>; }
