// The entry list built from the public Pokémon data API, with French and
// English display names; used only when neither the cache nor the embedded
// reserve holds it.

// Species words of a slug are found from the longest prefix down, so that
// "mr-mime-galar" is the species "mr-mime" with the suffix "galar".
function resolveFrenchDisplay(slug, especeParSlug, nomParEspece, suffixes) {
  const table = suffixes === undefined ? SUFFIX_FR : suffixes ?? {};
  const morceaux = String(slug).split('-');
  for (let n = morceaux.length; n >= 1; n -= 1) {
    const prefixe = morceaux.slice(0, n).join('-');
    if (!especeParSlug.has(prefixe)) continue;
    const espece = especeParSlug.get(prefixe);
    const base = nomParEspece.get(espece) || titleCase(prefixe);
    const mots = morceaux.slice(n)
      .map((mot) => (Object.hasOwn(table, mot) ? table[mot] : titleCase(mot)))
      .filter((mot) => mot !== '');
    return { display: mots.length ? `${base} (${mots.join(' ')})` : base, speciesId: espece };
  }
  return { display: titleCase(morceaux.join(' ')), speciesId: null };
}

async function lireJson(adresse) {
  const reponse = await fetch(adresse);
  if (!reponse.ok) throw new Error(`HTTP ${reponse.status}`);
  return reponse.json();
}

function especesDeLApi(donnees) {
  const parSlug = new Map();
  for (const r of listeDe(donnees && donnees.results)) {
    const id = extractId(r.url);
    if (typeof r.name === 'string' && Number.isInteger(id)) parSlug.set(r.name, id);
  }
  return parSlug;
}

async function nomsDesEspeces() {
  const texte = await (async () => {
    const reponse = await fetch(`${CSV_DONNEES}pokemon_species_names.csv`);
    if (!reponse.ok) throw new Error(`pokemon_species_names.csv : HTTP ${reponse.status}`);
    return reponse.text();
  })();
  const [entete = [], ...lignes] = csvLignes(texte.replace(/^\uFEFF/, ''));
  const [colEspece, colLangue, colNom] = ['pokemon_species_id', 'local_language_id', 'name'].map((n) => entete.indexOf(n));
  if (Math.min(colEspece, colLangue, colNom) < 0) throw new Error('pokemon_species_names.csv : en-tête illisible');
  const fr = new Map();
  const en = new Map();
  for (const cellules of lignes) {
    if (cellules.length < 3) continue;
    const espece = Number.parseInt(cellules[colEspece], 10);
    const langue = cellules[colLangue];
    if (langue === '5') fr.set(espece, cellules[colNom]);
    else if (langue === '9') en.set(espece, cellules[colNom]);
  }
  return { fr, en };
}

// The names file failing alone keeps the species table of the data API:
// entries then keep their species, named after their slugs.
async function loadFrenchNames() {
  const [especes, noms] = await Promise.allSettled([
    lireJson(`${API_DONNEES}/api/v2/pokemon-species?limit=1500`).then(especesDeLApi),
    nomsDesEspeces(),
  ]);
  const echec = [especes, noms].find((r) => r.status === 'rejected');
  if (echec) console.warn('Noms indisponibles, identifiants de l’API utilisés à la place :', echec.reason);
  return {
    especeParSlug: especes.status === 'fulfilled' ? especes.value : new Map(),
    fr: noms.status === 'fulfilled' ? noms.value.fr : new Map(),
    en: noms.status === 'fulfilled' ? noms.value.en : new Map(),
  };
}

async function construireEntrees() {
  const [liste, noms] = await Promise.all([
    fetch(`${API_DONNEES}/api/v2/pokemon?limit=2000`),
    loadFrenchNames(),
  ]);
  if (!liste.ok) throw new Error('Réponse réseau invalide');
  const donnees = await liste.json();
  const entrees = [];
  for (const r of listeDe(donnees && donnees.results)) {
    const id = extractId(r.url);
    if (!Number.isInteger(id) || typeof r.name !== 'string') continue;
    const francais = resolveFrenchDisplay(r.name, noms.especeParSlug, noms.fr);
    const anglais = resolveFrenchDisplay(r.name, noms.especeParSlug, noms.en, null);
    const speciesId = francais.speciesId ?? id;
    entrees.push({
      id, speciesId, name: r.name, display: francais.display, displayEn: anglais.display, gen: getGeneration(speciesId),
    });
  }
  return entrees;
}
