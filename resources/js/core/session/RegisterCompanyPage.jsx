export default function RegisterCompanyPage() { return <h1>RegisterCompanyPage</h1>; }
