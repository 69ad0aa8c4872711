// The user manual in English. The Bengali and Hindi manuals translate it topic by topic.
export default {
  code: 'en',
  title: 'Help & Learning Center',
  subtitle: 'Complete multilingual user manual & guides for operating Vesk software seamlessly.',
  searchPlaceholder: 'Search topics, features, shortcuts...',
  sections: [
    { id: 'getting_started', name: 'Getting Started' },
    { id: 'pos_billing', name: 'POS Counter Billing' },
    { id: 'inventory', name: 'Inventory & Barcodes' },
    { id: 'khata_dues', name: 'Customer Khata & Dues' },
    { id: 'offline_sync', name: 'Offline Mode & Sync' },
    { id: 'printer_setup', name: 'Printer & Invoicing' },
    { id: 'shortcuts', name: 'Keyboard Shortcuts' },
  ],
  topics: {
    getting_started: [
      {
        title: '1. What is Vesk & How does it work?',
        description:
          'Vesk is a modern offline-first hybrid cloud POS & inventory system. It runs in your browser as a fast desktop software, works seamlessly even without an internet connection, and automatically syncs all bills and data when connected.',
        steps: [
          'No manual save needed: orders are stored instantly in browser IndexedDB.',
          'Multi-terminal support: can be run on multiple PCs in the store simultaneously.',
          'Desktop Theme: fast classic menubar, action ribbon, and quick keys.',
        ],
      },
      {
        title: '2. Store Configuration Setup',
        description:
          'Before taking your first bill, configure your store name, address, tax number (GSTIN), and thermal printer format in File > Settings.',
        steps: [
          'Navigate to File > Store Configuration or press Ctrl+,',
          'Set your store phone number for automatic WhatsApp invoice sharing.',
          'Add UPI ID to print QR codes directly on customers thermal bills.',
        ],
      },
    ],
    pos_billing: [
      {
        title: 'How to make a Quick POS Sale',
        description: 'The POS Counter Sale screen is designed for high-speed retail checkout.',
        steps: [
          'Open via Ribbon "POS Sale", Menu File > New POS Counter Sale, or press F3.',
          'Scan product barcode with any USB/Bluetooth scanner, or search product by name.',
          'Adjust quantity with +/- or type directly. Set custom discount if required.',
          'Choose Customer: type phone/name to tag customer or keep default "Walk-in Customer".',
          'Select Payment Mode: Cash, UPI, Card, or Due (Khata).',
          'Press "Complete Sale" or hit Enter to print receipt instantly.',
        ],
      },
      {
        title: 'Customer Due (Baki) Sale',
        description: 'Sell goods on credit without paying full amount upfront.',
        steps: [
          'In POS, select or add an existing customer (Phone number is recommended).',
          'Select payment method "Due (Baki)".',
          'The bill will be recorded, and the pending amount will automatically reflect in Customers Due Khata.',
        ],
      },
    ],
    inventory: [
      {
        title: 'Managing Products & Categories',
        description: 'Keep your stock counts accurate and organized by categories and brands.',
        steps: [
          'Open Products from ribbon or Masters menu.',
          'Click "+ Add Product" to enter name, barcode/SKU, cost price, selling price, and opening stock.',
          'Low Stock Alerts: products with stock <= 5 are highlighted with alerts.',
          'Quick Stock Update: directly adjust stock levels with 1-click.',
        ],
      },
    ],
    khata_dues: [
      {
        title: 'Customer Khata & Due Collection',
        description: 'Digital Ledger (Tally-style Khata) for all your store credit customers.',
        steps: [
          'Open "Customer Dues" from ribbon or Masters menu.',
          'View total pending dues for each customer.',
          'Click "Collect Due" to record partial or full cash/UPI payment.',
          'Click WhatsApp icon to send an instant digital payment reminder with UPI QR.',
        ],
      },
    ],
    offline_sync: [
      {
        title: 'Offline Billing Reliability',
        description: 'Internet disconnected? Never stop selling.',
        steps: [
          'When internet drops, the status changes to "OFFLINE MODE (IndexedDB Active)".',
          'All counter sales, prints, and invoices continue working normally at 100% speed.',
          'When internet reconnects, click "Sync" in ribbon or press F5 to automatically sync orders to the cloud database.',
        ],
      },
    ],
    printer_setup: [
      {
        title: 'Thermal & A4 Printer Setup',
        description: 'Configure printing for 80mm/58mm thermal receipts or full A4 tax invoices.',
        steps: [
          'Standard 80mm thermal receipt supported out-of-the-box via browser print dialog.',
          'Enable "Auto-print on checkout" in Store Settings for 1-click receipt dispensing.',
          'Digital PDF invoices can be downloaded or shared directly via WhatsApp.',
        ],
      },
    ],
    shortcuts: [
      {
        title: 'Master Keyboard Shortcuts',
        description: 'Speed up daily counter operations without touching the mouse.',
        steps: [
          'F3: Open POS Counter Sale Screen',
          'F5: Synchronize Offline Data',
          'Ctrl+S: Sales Invoices Explorer',
          'Ctrl+,: Store Settings & Configuration',
          'Esc: Close open modals / Back',
        ],
      },
    ],
  },
};
