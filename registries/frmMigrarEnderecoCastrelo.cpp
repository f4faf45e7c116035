/*
 * Moves address entries from a source database into the registry, with one tab each for states,
 * cities, neighbourhoods and streets. The tabs share one set of handlers, which receive an Aba
 * holding that tab's level and widgets. Source data and both actions go through m_migracao, which
 * belongs to the selected database, while destination combos are filled from the registry tables.
 * Combos are filled with signals blocked, so each filling step must itself refresh whatever
 * depends on it. Ticked rows are either joined to an existing destination or imported as new, and
 * then the source list is reloaded.
 */
#include "registries/frmMigrarEnderecoCastrelo.h"
#include "registries/Rotinas.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/MessageSink.h"
#include "core/Telas.h"
#include "core/db/Query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

QV_REGISTRA_TELA(TfrmMigrarEnderecoCastrelo);

namespace {

// A null botaoImportar means that the tab gets no import button; the other members are passed to
// string conversions as they are.
struct TextosMigracao {
    const char *titulo, *coluna, *vazio, *vazioImportar, *destino, *pergunta, *botaoImportar;
};

TextosMigracao textosMigracao(NivelEndereco n)
{
    switch (n) {
    // States have no import button, so ImportarNovo is not reached from their tab.
    case NivelEndereco::Estado:
        return {"Estados", "Sigla do Estado", "Selecione uma ou mais estados na lista da esquerda.", "",
                "Selecione o estado para a migração.", "", nullptr};
    case NivelEndereco::Cidade:
        return {"Cidades", "Cidade", "Selecione uma ou mais cidades na lista da esquerda.",
                "Selecione uma ou mais cidades na lista da esquerda.", "Selecione a cidade para a migração.",
                "Deseja incluir as cidades selecionadas no cadastro de Cidades?", "Importar Nova"};
    case NivelEndereco::Bairro:
        return {"Bairros", "Bairro", "Selecione um ou mais bairros na lista da esquerda.",
                "Selecione uma ou mais bairros na lista da esquerda.", "Selecione o bairro para a migração.",
                "Deseja incluir os Bairros selecionadas no cadastro de Bairros?", "Importar Nova"};
    case NivelEndereco::Logradouro:
        break;
    }
    return {"Logradouros", "Logradouro", "Selecione um ou mais logradouros na lista da esquerda.",
            "Selecione um ou mais logradouros na lista da esquerda.", "Selecione o logradouro para a migração.",
            "Deseja incluir os logradouros selecionados no cadastro de Logradouros?", "Importar Novo"};
}

// Leaves only the prompt, with key 0, which the rest of the form treats as nothing chosen. No
// change signal is sent, so the caller must refresh dependent widgets.
void comPrompt(QComboBox *c, const QString &prompt)
{
    const QSignalBlocker b(c);
    c->clear();
    c->addItem(prompt, 0);
}

// The query must name its columns chave and nome, as those are the fields read here. Signals are
// held back until the combo is filled.
void enche(QComboBox *c, db::Query &q, const QString &prompt)
{
    const QSignalBlocker b(c);
    ui::MontaCbb(prompt, QStringLiteral("chave"), QStringLiteral("nome"), c, &q, true);
}

} // namespace

TfrmMigrarEnderecoCastrelo::TfrmMigrarEnderecoCastrelo(QWidget *parent) : TfrmSimples(parent)
{
    setObjectName(QStringLiteral("frmMigrarEnderecoCastrelo"));
    setWindowTitle(QStringLiteral("Migrar endereços da empresa Castrelo"));
    resize(860, 560);
    auto *v = new QVBoxLayout(this);
    auto *hb = new QHBoxLayout;
    cmbBanco = new QComboBox(this);
    cmbBanco->addItems(MigracaoCastrelo::Bancos());
    hb->addWidget(new QLabel(QStringLiteral("Selecione o banco de dados:"), this));
    hb->addWidget(cmbBanco);
    hb->addStretch(1);
    v->addLayout(hb);
    pgcAbas = new QTabWidget(this);
    v->addWidget(pgcAbas, 1);
    // The order matters: the tests on i below assume 0 for state, 1 for city, 2 for neighbourhood
    // and 3 for street.
    const NivelEndereco niveis[] = {NivelEndereco::Estado, NivelEndereco::Cidade, NivelEndereco::Bairro,
                                    NivelEndereco::Logradouro};
    for (int i = 0; i < 4; ++i) {
        Aba &a = Abas[i];
        a.nivel = niveis[i];
        const TextosMigracao t = textosMigracao(a.nivel);
        a.pagina = new QWidget;
        // The titles are plain ASCII, so fromLatin1 is enough; an accented title would need
        // fromUtf8, as used for the column heading.
        pgcAbas->addTab(a.pagina, QString::fromLatin1(t.titulo));
        auto *h = new QHBoxLayout(a.pagina);
        auto *esq = new QVBoxLayout;
        auto *fe = new QFormLayout;
        // Source filters mirror the level: cities by state, neighbourhoods by city, and streets by
        // city plus neighbourhood. States have none.
        if (i >= 1) {
            a.cmbFonte1 = new QComboBox(a.pagina);
            fe->addRow(i == 1 ? QStringLiteral("Estado de origem") : QStringLiteral("Cidade de origem"), a.cmbFonte1);
        }
        if (i == 3) {
            a.cmbFonte2 = new QComboBox(a.pagina);
            fe->addRow(QStringLiteral("Bairro de origem"), a.cmbFonte2);
        }
        esq->addLayout(fe);
        a.lsvFonte = new QTreeWidget(a.pagina);
        a.lsvFonte->setHeaderLabels({QString::fromUtf8(t.coluna)});
        a.lsvFonte->setRootIsDecorated(false);
        esq->addWidget(a.lsvFonte, 1);
        h->addLayout(esq, 1);
        auto *dir = new QVBoxLayout;
        dir->addWidget(new QLabel(QStringLiteral("1. Marque o local e as suas repetições na lista.\n"
                                                 "2. Procure o equivalente no cadastro e clique em \"Migrar Existente\";\n"
                                                 "   se não houver, clique no botão de importação."), a.pagina));
        auto *fd = new QFormLayout;
        if (i == 0) {
            a.cmbDestino = new QComboBox(a.pagina);
            fd->addRow(QStringLiteral("Estado"), a.cmbDestino);
        } else {
            a.cmbCidade = new QComboBox(a.pagina);
            fd->addRow(QStringLiteral("Cidade"), a.cmbCidade);
            if (i >= 2) {
                a.cmbBairro = new QComboBox(a.pagina);
                fd->addRow(QStringLiteral("Bairro"), a.cmbBairro);
            }
            if (i == 3) {
                a.cmbDestino = new QComboBox(a.pagina);
                fd->addRow(QStringLiteral("Logradouro"), a.cmbDestino);
            }
            // Tabs 1 and 2 have no separate destination combo: cmbDestino points to the city combo
            // on tab 1 and to the neighbourhood combo on tab 2. Both names then refer to one
            // widget, so refilling it also resets the destination.
            if (!a.cmbDestino)
                a.cmbDestino = i == 1 ? a.cmbCidade : a.cmbBairro;
        }
        dir->addLayout(fd);
        a.btnMigrar = new QPushButton(QStringLiteral("Migrar Existente"), a.pagina);
        dir->addWidget(a.btnMigrar);
        if (t.botaoImportar) {
            a.btnImportar = new QPushButton(QString::fromLatin1(t.botaoImportar), a.pagina);
            dir->addWidget(a.btnImportar);
            // The index is captured by value because the loop variable is gone by the time of the
            // click; Abas belongs to the form and is still there.
            connect(a.btnImportar, &QPushButton::clicked, this, [this, i] { ImportarNovo(Abas[i]); });
        }
        dir->addStretch(1);
        h->addLayout(dir, 1);
        connect(a.btnMigrar, &QPushButton::clicked, this, [this, i] { MigrarExistente(Abas[i]); });
        if (a.cmbFonte1)
            connect(a.cmbFonte1, &QComboBox::currentIndexChanged, this, [this, i] {
                Aba &x = Abas[i];
                // Only the street tab has this second combo. It must be refilled before
                // MontaFonte, which takes its parent key from it; with no city chosen it falls
                // back to the prompt alone.
                if (x.cmbFonte2) {
                    if (ui::CbbChaveEscolhida(x.cmbFonte1) > 0) {
                        db::Query q;
                        m_migracao->AbreBairrosMigrados(q, ui::CbbChaveEscolhida(x.cmbFonte1));
                        enche(x.cmbFonte2, q, QStringLiteral("-- Selecione um Bairro --"));
                    } else {
                        comPrompt(x.cmbFonte2, QStringLiteral("-- Selecione um Bairro --"));
                    }
                }
                MontaFonte(x);
            });
        if (a.cmbFonte2)
            connect(a.cmbFonte2, &QComboBox::currentIndexChanged, this, [this, i] { MontaFonte(Abas[i]); });
        // On the city tab the city combo is itself the destination and nothing hangs from it, so
        // it needs no handler. On the next two tabs a new city refills the neighbourhoods.
        if (a.cmbCidade && a.cmbBairro)
            connect(a.cmbCidade, &QComboBox::currentIndexChanged, this, [this, i] { MontaDestinos(Abas[i], Abas[i].cmbCidade); });
        if (i == 3)
            connect(a.cmbBairro, &QComboBox::currentIndexChanged, this, [this, i] { MontaDestinos(Abas[i], Abas[i].cmbBairro); });
    }
    // The tab and database signals are connected only after this object exists. Adding the first
    // tab already changes the current index, and an earlier connection would run MontaAba with a
    // null m_migracao.
    m_migracao = std::make_unique<MigracaoCastrelo>(0);
    BancoDeDados = m_migracao->BancoDeDados();
    connect(cmbBanco, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Assigning a new object destroys the one for the previous database. Only the visible tab
        // is reloaded, as the others load when selected. qBound keeps the index within 0 to 3, so
        // -1 from an empty combo becomes 0.
        m_migracao = std::make_unique<MigracaoCastrelo>(qBound(0, i, 3));
        BancoDeDados = m_migracao->BancoDeDados();
        MontaAba(Abas[qBound(0, pgcAbas->currentIndex(), 3)]);
    });
    connect(pgcAbas, &QTabWidget::currentChanged, this, [this](int i) { MontaAba(Abas[qBound(0, i, 3)]); });
}

void TfrmMigrarEnderecoCastrelo::FormShow()
{
    TfrmSimples::FormShow();
    {
        const QSignalBlocker b1(pgcAbas), b2(cmbBanco);
        pgcAbas->setCurrentIndex(0);
        cmbBanco->setCurrentIndex(0);
    }
    // Only the first tab is loaded here; the others wait for currentChanged.
    MontaAba(Abas[0]);
}

// Refills a tab from its outer combos inwards: source filters, destinations, then the source list.
// That order is needed because MontaFonte reads the source combos.
void TfrmMigrarEnderecoCastrelo::MontaAba(Aba &a)
{
    db::Query q;
    if (a.nivel == NivelEndereco::Cidade) {
        m_migracao->AbreEstadosMigrados(q);
        enche(a.cmbFonte1, q, QStringLiteral("-- Selecione um estado --"));
    } else if (a.cmbFonte1) {
        // Neighbourhoods and streets both start from the cities that m_migracao reports as
        // migrated.
        m_migracao->AbreCidadesMigradas(q);
        enche(a.cmbFonte1, q, QStringLiteral("-- Selecione uma Cidade --"));
        // The old neighbourhoods belonged to the previous city choice, so the combo goes back to
        // its prompt until a city is picked.
        if (a.cmbFonte2)
            comPrompt(a.cmbFonte2, QStringLiteral("-- Selecione um Bairro --"));
    }
    // group targets
    if (a.nivel == NivelEndereco::Estado) {
        q.setSQL(QStringLiteral("select idEstado as chave, sgEstado || '  -  ' || nmEstado as nome from tbgEstado order by sgEstado"));
        enche(a.cmbDestino, q, QStringLiteral("-- SELECIONE UM ESTADO --"));
    } else {
        // Joining a null with || gives null in SQL, so coalesce keeps a city without a state
        // visible: its text becomes " - " followed by the city name.
        q.setSQL(QStringLiteral("select C.idCidade as chave, coalesce(E.sgEstado, '') || ' - ' || coalesce(C.nmCidade, '') as nome"
                                " from tbgCidade C left join tbgEstado E on E.idEstado = C.idEstado order by E.sgEstado, C.nmCidade"));
        enche(a.cmbCidade, q, QStringLiteral("-- Selecione uma Cidade --"));
        // enche sent no signal, so the combos below the city are refilled by hand. On the city tab
        // this call does nothing.
        MontaDestinos(a, a.cmbCidade);
    }
    MontaFonte(a);
}

// Refills the destination combos below the one that changed, down to the tab's own level; a parent
// without a chosen key leaves just the prompt.
void TfrmMigrarEnderecoCastrelo::MontaDestinos(Aba &a, QComboBox *mudou)
{
    db::Query q;
    if (mudou == a.cmbCidade && a.cmbBairro) {
        if (ui::CbbChaveEscolhida(a.cmbCidade) > 0) {
            q.setSQL(QStringLiteral("select idBairro as chave, nmBairro as nome from tbgBairro where idCidade = :c order by nmBairro"));
            q.bind(QStringLiteral("c"), ui::CbbChaveEscolhida(a.cmbCidade));
            enche(a.cmbBairro, q, QStringLiteral("-- Selecione um Bairro --"));
        } else {
            comPrompt(a.cmbBairro, QStringLiteral("-- Selecione um Bairro --"));
        }
        // Pass the change one level down, because the blocked signal will not. On the street tab,
        // a new city thus refills neighbourhoods and then streets; on the neighbourhood tab the
        // next test fails and the work ends here.
        mudou = a.cmbBairro;
    }
    if (mudou == a.cmbBairro && a.nivel == NivelEndereco::Logradouro) {
        if (ui::CbbChaveEscolhida(a.cmbBairro) > 0) {
            q.setSQL(QStringLiteral("select idLogradouro as chave, nmLogradouro as nome from tbgLogradouro where idBairro = :b"
                                    " order by nmLogradouro"));
            q.bind(QStringLiteral("b"), ui::CbbChaveEscolhida(a.cmbBairro));
            enche(a.cmbDestino, q, QStringLiteral("-- Selecione um Logradouro --"));
        } else {
            comPrompt(a.cmbDestino, QStringLiteral("-- Selecione um Logradouro --"));
        }
    }
}

// Gives the key of the innermost source combo: the neighbourhood for streets, the city for
// neighbourhoods, the state for cities. A tab without source combos gives 0.
int TfrmMigrarEnderecoCastrelo::chavePaiFonte(const Aba &a) const
{
    if (a.cmbFonte2)
        return ui::CbbChaveEscolhida(a.cmbFonte2);
    return a.cmbFonte1 ? ui::CbbChaveEscolhida(a.cmbFonte1) : 0;
}

void TfrmMigrarEnderecoCastrelo::MontaFonte(Aba &a)
{
    a.lsvFonte->clear();
    const int pai = chavePaiFonte(a);
    // Below state level a missing parent leaves the list empty and runs no query; states go on
    // with parent 0.
    if (a.nivel != NivelEndereco::Estado && pai <= 0)
        return;
    db::Query q;
    m_migracao->AbreFonte(q, a.nivel, pai);
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(a.lsvFonte, {q.fieldByName(QStringLiteral("nome")).asString()});
        // Both actions collect their keys from this role, so the visible text can change without
        // affecting them.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("chave")).asInteger());
        it->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmMigrarEnderecoCastrelo::MigrarExistente(Aba &a)
{
    const auto itens = ui::MarcadosLsv(a.lsvFonte);
    const TextosMigracao t = textosMigracao(a.nivel);
    if (itens.isEmpty()) {
        Local->MSG_OK(QString::fromUtf8(t.vazio), true);
        a.lsvFonte->setFocus();
        return;
    }
    // A key of 0 or less is taken as the prompt, so a real destination has to be chosen before
    // anything is sent.
    if (ui::CbbChaveEscolhida(a.cmbDestino) <= 0) {
        Local->MSG_OK(QString::fromUtf8(t.destino), true);
        a.cmbDestino->setFocus();
        return;
    }
    QList<int> chaves;
    for (auto *it : itens)
        chaves << it->data(0, Qt::UserRole).toInt();
    // All ticked rows go to one destination: keys 4 and 9 with destination 2 are sent as the list
    // 4, 9 and the key 2.
    m_migracao->MigrarExistente(a.nivel, chaves, ui::CbbChaveEscolhida(a.cmbDestino));
    // Reloading clears the tree and deletes the items that itens points to, so itens must not be
    // used after this call.
    MontaFonte(a);
    Local->MSG_OK(QStringLiteral("Operação Concluída!"));
}

void TfrmMigrarEnderecoCastrelo::ImportarNovo(Aba &a)
{
    const auto itens = ui::MarcadosLsv(a.lsvFonte);
    const TextosMigracao t = textosMigracao(a.nivel);
    if (itens.isEmpty()) {
        Local->MSG_OK(QString::fromUtf8(t.vazioImportar), true);
        a.lsvFonte->setFocus();
        return;
    }
    // Any answer other than yes ends here, with the ticks left in place.
    if (Local->MSG_SIM_NAO(QString::fromUtf8(t.pergunta)) != mrYes)
        return;
    QList<int> chaves;
    for (auto *it : itens)
        chaves << it->data(0, Qt::UserRole).toInt();
    // Standard exceptions are shown as a message and end the action before the reload, so the
    // ticked rows remain for another try.
    try {
        // The whole selection goes in one call with a single name, the text of the first item. If
        // key 4 reads Centro and key 9 reads CENTRO, and 4 comes first, the call gets both keys
        // and the name Centro.
        m_migracao->ImportarNovo(a.nivel, chaves, itens.first()->text(0), chavePaiFonte(a), Local->nmLogin);
    } catch (const std::exception &e) {
        Local->MSG_OK(QString::fromUtf8(e.what()), true);
        return;
    }
    // As in MigrarExistente, the reload invalidates itens, so it must follow the use of its text
    // above.
    MontaFonte(a);
    Local->MSG_OK(QStringLiteral("Operação Concluída!"));
}
