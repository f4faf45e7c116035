/*
 * Holds the pieces the cash report windows share: named widgets, the period edits with their
 * checks, the user list and the filling of combos and check lists. A window first builds its edits
 * with LinhaDoPeriodo or CaixaDoPeriodo, then calls Inicia, which sets the limits, and calls
 * Confere before it runs the report. The branch ids from FiliaisDaVisibilidade are passed on to
 * the functions that fill the regional and branch choices. ItensDaLista then reads back what the
 * user has marked.
 */
#include "reports/telas/TelaDoCaixa.h"

#include "core/Geral.h"
#include "core/Local.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/report/Report.h"
#include "core/ui/CoresEFoco.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace caixa {

// Created without a parent, like the other new widgets here; it gets one when its layout is set on
// a widget, so the caller must place it.
QComboBox *NovoCombo(const char *nome)
{
    return Nomeado<QComboBox>(nullptr, nome);
}

QComboBox *ComboComRotulo(QBoxLayout *coluna, const char *nome, const QString &rotulo)
{
    coluna->addWidget(new QLabel(rotulo));
    QComboBox *c = NovoCombo(nome);
    coluna->addWidget(c);
    return c;
}

QCheckBox *NovaCaixa(const char *nome, const QString &texto)
{
    return Nomeado<QCheckBox>(nullptr, nome, texto);
}

QLineEdit *NovaData(const char *nome, const QString &mascara)
{
    auto *e = Nomeado<QLineEdit>(nullptr, nome);
    // The character after the semicolon is what the edit shows in the positions not yet typed.
    e->setInputMask(mascara + QStringLiteral(";_"));
    return e;
}

void PeriodoDaTela::Inicia(const QDate &hoje)
{
    // Needs ini and fim to exist already. The limits kept here are the ones Confere applies later.
    limites = IniciaPeriodo(Local->Sessao(), hoje, ini, fim, ligado);
}

// Checks that the start can be read, then the end, and only then the period against the limits, so
// the first problem found decides the message and the field that gets the focus.
bool PeriodoDaTela::Confere(bool porHora) const
{
    QLineEdit *foco = nullptr;
    QString erro;
    bool comoErro = true;
    if (!LeDataHora(ini->text(), porHora).isValid()) {
        foco = ini;
        erro = textoInicial;
        comoErro = invalidaComoErro;
    } else if (!LeDataHora(fim->text(), porHora).isValid()) {
        foco = fim;
        erro = textoFinal;
        comoErro = invalidaComoErro;
    } else {
        int campo = 0;
        erro = ValidaPeriodo(ini->text(), fim->text(), porHora, limites, &campo);
        // Only field 2 sends the focus to the end date; any other value, including the initial 0,
        // goes to the start.
        foco = campo == 2 ? fim : ini;
    }
    // An empty message means the period is accepted, so textoInicial and textoFinal must hold text
    // for an unreadable date to be refused.
    if (erro.isEmpty())
        return true;
    Local->MSG_OK(erro, comoErro);
    foco->setFocus();
    return false;
}

void PeriodoDaTela::MostraHora(bool porHora)
{
    for (QLineEdit *e : {ini, fim}) {
        // The text is read before the mask changes, because the new mask reshapes what the edit
        // holds. Only the first 10 characters go back: "05/03/2024 14:30" becomes "05/03/2024",
        // and when hours are switched on they start blank.
        const QString texto = e->text();
        e->setInputMask(porHora ? QStringLiteral("99/99/9999 99:99;_") : QStringLiteral("99/99/9999;_"));
        e->setText(texto.left(10));
    }
    ini->setFocus();
}

QHBoxLayout *LinhaDoPeriodo(PeriodoDaTela &p, const char *nomeIni, const char *nomeFim)
{
    auto *l = new QHBoxLayout;
    // Stores the new edits in p; Inicia, Confere and MostraHora use these pointers without testing
    // them.
    p.ini = NovaData(nomeIni);
    p.fim = NovaData(nomeFim);
    l->addWidget(new QLabel(QStringLiteral("Data Inicial:")));
    l->addWidget(p.ini);
    l->addWidget(new QLabel(QStringLiteral("Data Final:")));
    l->addWidget(p.fim);
    return l;
}

QGroupBox *CaixaDoPeriodo(const QString &titulo, PeriodoDaTela &p, const char *nomeIni, const char *nomeFim)
{
    auto *g = new QGroupBox(titulo);
    g->setLayout(LinhaDoPeriodo(p, nomeIni, nomeFim));
    return g;
}

// Builds the list and its two check boxes but loads no users; PreencheUsuarios does that. refaz is
// called when the user clicks the active-only box.
ListaDeUsuarios NovaListaDeUsuarios(QWidget *dono, const QStringList &colunas, int larguraLogin, const QString &textoMarca,
                                    bool destaca, const std::function<void()> &refaz)
{
    ListaDeUsuarios l;
    l.lista = new QTreeWidget;
    l.lista->setObjectName(QStringLiteral("LsvUsuarios"));
    l.lista->setHeaderLabels(colunas);
    l.lista->setRootIsDecorated(false);
    l.lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    l.lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l.lista->header()->resizeSection(0, larguraLogin);
    l.marcaTodos = NovaCaixa("ChbMarcaDesmarcaUsuarios", textoMarca);
    l.somenteAtivos = NovaCaixa("ChbExibirSomenteAtivos", QStringLiteral("Exibir somente os ativos"));
    l.somenteAtivos->setChecked(true);
    // The lambda captures this pointer and not l, a local whose lifetime ends with the function or
    // its caller. setChecked does not emit clicked, so the initial mark above does not call refaz
    // either way.
    QTreeWidget *lista = l.lista;
    QObject::connect(l.marcaTodos, &QCheckBox::clicked, dono, [lista](bool marcado) { ui::MarcaLsv(lista, marcado); });
    QObject::connect(l.somenteAtivos, &QCheckBox::clicked, dono, refaz);
    if (destaca) {
        ui::SelecionaAoFocar(lista);
        DestacaMarcados(lista);
    }
    return l;
}

void DestacaMarcados(QTreeWidget *lista)
{
    QObject::connect(lista, &QTreeWidget::itemChanged, lista, [](QTreeWidgetItem *it, int coluna) {
        // The check box is in column 0, so changes to other columns cannot alter the mark.
        if (coluna != 0)
            return;
        const bool marcado = it->checkState(0) == Qt::Checked;
        for (int c = 0; c < it->columnCount(); ++c) {
            QFont f = it->font(c);
            // setFont and setForeground emit itemChanged again and re-enter this slot. Skipping
            // the columns that already have the right weight is what ends the recursion.
            if (f.bold() == marcado)
                continue;
            f.setBold(marcado);
            it->setFont(c, f);
            it->setForeground(c, marcado ? QBrush(Qt::red) : QBrush(Qt::black));
        }
    });
}

// Reloads the list, discarding the marks the user had made. A key of 0 turns its condition off.
// With limitado only the current user can appear, and still only if his branch is in his own
// visibility list.
void PreencheUsuarios(const ListaDeUsuarios &l, bool limitado, int idFilialAdm, int idFilial, bool marca)
{
    db::Query q;
    q.setSQL(QStringLiteral(
        "select U.idPessoa, upper(trim(U.nmLogin)) as nmLogin, trim(P.nmPessoa) as nmPessoa, trim(F.nmFilial) as nmFilial"
        " from segUsuario U join tbgPessoa P on U.idPessoa = P.idPessoa join tbgFilial F on U.idFilial = F.idFilial"
        " where U.idFilial in (select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :u)"
        " and (not :limitado or U.idPessoa = :u)"
        " and (:fa = 0 or F.idFilialAdministrativa = :fa)"
        " and (:fil = 0 or U.idFilial = :fil)"
        " and (not :ativos or U.dtInativo is null)"
        " order by 2, 3"));
    q.bind(QStringLiteral("u"), Local->idUsuario);
    q.bind(QStringLiteral("limitado"), limitado);
    q.bind(QStringLiteral("fa"), idFilialAdm);
    q.bind(QStringLiteral("fil"), idFilial);
    q.bind(QStringLiteral("ativos"), l.somenteAtivos->isChecked());
    q.open();
    l.lista->clear();
    // A list with two columns does not show the branch, but it is still stored under column 1's
    // user data below.
    const bool comFilial = l.lista->columnCount() > 2;
    for (q.first(); !q.eof(); q.next()) {
        auto *it = new QTreeWidgetItem(l.lista);
        it->setText(0, q.fieldByName(QStringLiteral("nmLogin")).asString());
        it->setText(1, q.fieldByName(QStringLiteral("nmPessoa")).asString());
        const QString filial = q.fieldByName(QStringLiteral("nmFilial")).asString();
        if (comFilial)
            it->setText(2, filial);
        // ItensDaLista reads the person id from this same place.
        it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idPessoa")).asInteger());
        it->setData(1, Qt::UserRole, filial);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Set last because DestacaMarcados styles the columns the item has at this moment; a text
        // put in column 1 or 2 afterwards would stay plain.
        it->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
    }
}

QList<ItemMarcado> ItensDaLista(const QTreeWidget *lsv)
{
    QList<ItemMarcado> r;
    for (int i = 0; i < lsv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lsv->topLevelItem(i);
        r.append({it->data(0, Qt::UserRole).toInt(), it->text(0), it->checkState(0) == Qt::Checked});
    }
    return r;
}

// The message stays up for as long as the object lives and closes on any way out of the scope,
// exceptions included. It has to be a named local, since a temporary would close it at once.
Carregando::Carregando(const QString &texto) { Local->MSG_Carregando(texto); }

Carregando::~Carregando() { Local->CarregandoFechar(); }

void Mostra(report::Report &r, const std::function<void(report::Report &)> &visualizador, QWidget *pai)
{
    // A given visualizador takes the place of the preview window.
    if (visualizador)
        visualizador(r);
    else
        r.preview(pai);
}

QDate DiaDoServidor(const TGeral &contexto)
{
    return contexto.dtServidor.isValid() ? contexto.dtServidor.date() : contexto.DataServidor().date();
}

LimitesDoPeriodo IniciaPeriodo(const TSessaoUsuario &sessao, const QDate &hoje, QLineEdit *ini, QLineEdit *fim, bool &ligado)
{
    const LimitesDoPeriodo l = LimitesDoPeriodo::DaSessao(sessao);
    if (l.limitado()) {
        fim->setEnabled(false);
        // Connected only once, before the start date is filled in below, so that filling it also
        // sets the end date. The lambda keeps its own copy of the limits.
        if (!ligado)
            QObject::connect(ini, &QLineEdit::textChanged, fim, [ini, fim, l] {
                const QString texto = FimDoUsuarioLimitado(ini->text(), l);
                // When no end can be derived from the start, the text comes back empty and the
                // previous end stays.
                if (!texto.isEmpty())
                    fim->setText(texto);
            });
        ligado = true;
    }
    ini->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // For a limited user the end is left to the link above; writing hoje here would override it.
    if (!l.limitado())
        fim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    ini->setFocus();
    return l;
}

QList<int> FiliaisDaVisibilidade(int idUsuario, int idFilialUsuario)
{
    db::Query q;
    q.setSQL(QStringLiteral("select distinct V.idFilial from segVisibilidadeFilial V"
                            " join tbgFilial FI on FI.idFilial = V.idFilial where V.idUsuario = :u"));
    q.bind(QStringLiteral("u"), idUsuario);
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.field(0).asInteger();
    // Keeps the result from ever being empty, so the branch filters that receive it always have an
    // id to match.
    if (r.isEmpty())
        r << idFilialUsuario;
    return r;
}

void PreencheLista(QListWidget *clb, const QString &sql, const QVariantMap &params)
{
    // Silences the list's signals while it is refilled, until the function returns. The SQL must
    // name its columns id and nm, as in PreencheCombo.
    const QSignalBlocker b(clb);
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    ui::MontaClb(QStringLiteral("id"), QStringLiteral("nm"), clb, &q, true, true);
}

void PreencheCombo(QComboBox *cbb, const QString &todos, const QString &sql, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    ui::MontaCbb(todos, QStringLiteral("id"), QStringLiteral("nm"), cbb, &q, true);
}

namespace {

// Shared by both versions of PreencheFiliais, so the combo and the check list follow the same
// rule; 0 in :fa or :reg lifts that condition.
const QString kSqlFiliaisDoCaixa = QStringLiteral(
    "select F.idFilial as id, trim(F.nmFilial) as nm from tbgFilial F"
    " where (:fa = 0 or F.idFilialAdministrativa = :fa) and (:reg = 0 or F.idRegional = :reg)"
    " and F.idFilial = any (cast(:vis as integer[])) order by 2");

// Supplies the three names to each query of this group; callers pass 0 for a key that their SQL
// does not use.
QVariantMap LugaresDoCaixa(const QList<int> &vis, int fa, int reg)
{
    return {{QStringLiteral("vis"), db::ArrayDeChaves(vis)}, {QStringLiteral("fa"), fa}, {QStringLiteral("reg"), reg}};
}

} // namespace

// An administrative branch is offered only when it is active and has at least one visible branch.
void PreencheFiliaisAdm(QComboBox *cbb, const QString &todos, const QList<int> &vis, int reg)
{
    PreencheCombo(cbb, todos,
                  QStringLiteral("select F.idFilialAdministrativa as id, trim(F.nmFilialAdministrativa) as nm"
                                 " from tbgFilialAdministrativa F where not F.flDesativada"
                                 " and (:reg = 0 or F.idRegional = :reg)"
                                 " and F.idFilialAdministrativa in (select FI.idFilialAdministrativa from tbgFilial FI"
                                 "   where FI.idFilial = any (cast(:vis as integer[]))) order by 2"),
                  LugaresDoCaixa(vis, 0, reg));
}

// Same rule for the regionals: active, with at least one visible branch.
void PreencheRegionais(QComboBox *cbb, const QList<int> &vis)
{
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS REGIONAIS --"),
                  QStringLiteral("select R.idRegional as id, trim(R.nmRegional) as nm from tbgRegional R where not R.flDesativada"
                                 " and R.idRegional in (select FI.idRegional from tbgFilial FI"
                                 "   where FI.idFilial = any (cast(:vis as integer[]))) order by 2"),
                  LugaresDoCaixa(vis, 0, 0));
}

void PreencheFiliais(QComboBox *cbb, const QList<int> &vis, int fa)
{
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS FILIAIS --"), kSqlFiliaisDoCaixa, LugaresDoCaixa(vis, fa, 0));
}

void PreencheFiliais(QListWidget *clb, const QList<int> &vis, int fa, int reg)
{
    PreencheLista(clb, kSqlFiliaisDoCaixa, LugaresDoCaixa(vis, fa, reg));
}

void PreencheCidades(QComboBox *cbb)
{
    // Cities are not limited by visibility. The state follows the name to tell apart cities that
    // share one.
    PreencheCombo(cbb, QStringLiteral("-- TODAS AS CIDADES --"),
                  QStringLiteral("select C.idCidade as id, trim(C.nmCidade) || ' - ' || E.sgEstado as nm"
                                 " from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado order by C.nmCidade, E.sgEstado"));
}

QList<ItemMarcado> ItensDaLista(const QListWidget *clb)
{
    // Returns marked and unmarked items alike, in list order; the caller picks by the flag.
    QList<ItemMarcado> r;
    for (int i = 0; i < clb->count(); ++i) {
        const QListWidgetItem *it = clb->item(i);
        r.append({it->data(Qt::UserRole).toInt(), it->text(), it->checkState() == Qt::Checked});
    }
    return r;
}

} // namespace caixa
