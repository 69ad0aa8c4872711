// Mounts the receipt dialog over a tall stand-in page, so printing shows whether the print
// styles leave only the receipt on paper. Query: ?preset=58|72|80 or ?format=tally_half_a4.
import { createRoot } from 'react-dom/client';
import '../../../resources/css/app.css';
import ReceiptDialog from '../../../resources/js/pos/receipts/ReceiptDialog.jsx';
import { applyThermalPreset } from '../../../resources/js/pos/receipts/thermalSettings.js';
import {
  sampleSale,
  sampleStore,
} from '../../../resources/js/pos/receipts/__fixtures__/sampleSale.js';

const query = new URLSearchParams(window.location.search);
const store = {
  ...sampleStore,
  print_format: query.get('format') || 'thermal',
  thermal_settings: applyThermalPreset(sampleStore.thermal_settings, query.get('preset') || '80'),
};

function Harness() {
  return (
    <>
      <main className="h-[2400px] bg-slate-50 p-8 text-2xl">Counter page behind the dialog</main>
      <ReceiptDialog order={sampleSale} store={store} open onClose={() => {}} />
    </>
  );
}

createRoot(document.getElementById('root')).render(<Harness />);
