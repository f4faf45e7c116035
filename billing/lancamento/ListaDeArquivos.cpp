/*
 * Turns a selection of invoices into booklet files and runs the list in which launch lines are
 * shown. NumeraPartes writes a part number into each row, AgrupaEmArquivos reads those numbers to
 * cut and name the files, and GravaArquivos stores the files one transaction at a time. The first
 * two compare neighbouring rows, so the selection must arrive ordered by count and contract.
 * Separate functions without state work out the next options after a line is added.
 * TListaDeArquivos wraps a QTreeWidget and keeps its sort order in a process-wide table keyed by
 * list name.
 */
#include "billing/lancamento/ListaDeArquivos.h"

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/db/StoredProc.h"
#include "core/util/Validadores.h"

#include <QDate>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>

namespace billing {

namespace {

// Data roles on column 0 of an item: Adiciona writes both, Objeto reads them back, and
// DefineMensagem replaces only the message.
constexpr int kPapelFilial = Qt::UserRole;
constexpr int kPapelMensagem = Qt::UserRole + 1;

// The defaults are what value() gives for a list name with no entry yet: first column, ascending.
struct OrdemDaLista {
    int coluna = 0;
    bool crescente = true;
};

// Sort column and direction of each list, kept until the program ends.
QHash<QString, OrdemDaLista> &ordensDasListas()
{
    // Created on the first call and shared by the whole process, so two lists with the same name
    // share one order. There is no lock: use it from the GUI thread.
    static QHash<QString, OrdemDaLista> ordens;
    return ordens;
}

// Text that does not parse, blank included, becomes 1 January of year 1, so such cells tie with
// each other and sort before real dates.
QDate dataDaCelula(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d : QDate(1, 1, 1);
}

// Stops at the last branch instead of wrapping: with 3 branches, 0 goes to 1, 1 to 2, and 2 stays
// 2. With no branches the index is unchanged.
int proximaFilial(const OpcoesDaLinha &o)
{
    return o.filial + 1 < o.qtdFiliais ? o.filial + 1 : o.filial;
}

// Advances a two-item option group: the second goes back to the first and moves the branch on.
void avancaGrupo(int &indice, OpcoesDaLinha &o)
{
    // Any index other than 1 goes to 1, so the third choice (2) enters the cycle at the second
    // item without moving the branch.
    if (indice == 1) {
        indice = 0;
        o.filial = proximaFilial(o);
    } else {
        indice = 1;
    }
}

} // namespace

// Remittance "3" gives "C03" for COM and "S03" for SEM; any other choice gives "003".
QString ExtensaoDoArquivo(int cobranca, const QString &nnRemessa)
{
    const QString letra = cobranca == kCobrancaCom ? QStringLiteral("C")
                          : cobranca == kCobrancaSem ? QStringLiteral("S")
                                                      : QStringLiteral("0");
    return letra + util::CompletaString(nnRemessa.trimmed(), 2, QLatin1Char('0'), false);
}

// Keeps the order and any duplicates: "7, x,,7" gives 7 and 7, the empty piece being skipped by
// the split and "x" by the failed conversion.
QList<int> ChavesDaColuna(const QString &texto)
{
    QList<int> ids;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// Empty text fails through `ok`; the lower bound is needed because toInt accepts a minus sign.
bool CabeEmDoisDigitos(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 99;
}

// `parte` counts from 0 and is printed plus one, so 98 is the last that fits. `erro` is written
// only on failure; a caller that reuses the string must clear it first.
QString NomeDoArquivoCarne(const QString &prefixo, const QString &abreviacao, int quantidade, int parte,
                           const QString &extensao, QString *erro)
{
    QString motivo;
    if (quantidade < 1 || quantidade > 99)
        motivo = QStringLiteral("Quantidade de faturas por contrato fora de 01 a 99: %1.").arg(quantidade);
    else if (parte < 0 || parte + 1 > 99)
        motivo = QStringLiteral("Número da parte do arquivo fora de 01 a 99: %1.").arg(parte + 1);
    if (!motivo.isEmpty()) {
        if (erro)
            *erro = motivo;
        return QString();
    }
    return prefixo + abreviacao + QStringLiteral("%1").arg(quantidade, 2, 10, QLatin1Char('0')) + QLatin1Char('_')
           + QStringLiteral("%1").arg(parte + 1, 2, 10, QLatin1Char('0')) + QLatin1Char('.') + extensao;
}

int PaginasDaGraficaPublico(int digitadas)
{
    // The integer division drops the remainder before multiplying: 30 gives 24. Below 12, zero and
    // negatives included, the result is raised to 12.
    const int p = digitadas / 12 * 12;
    return p < 12 ? 12 : p;
}

OpcoesDaLinha AjustaOpcoesAdm(OpcoesDaLinha o, AjusteAutomatico a)
{
    switch (a) {
    case AjusteAutomatico::Nenhum:
        break;
    case AjusteAutomatico::Todos:
        // Works like an odometer, payment turning fastest. From COM/BOLETO the (collection,
        // payment) pairs run (0,0), (0,1), (1,0), (1,1), then (0,0) on the next branch.
        if (o.pagamento == 1)
            avancaGrupo(o.cobranca, o);
        o.pagamento = o.pagamento == 1 ? 0 : 1;
        break;
    case AjusteAutomatico::CobrancaEmDomicilio:
        avancaGrupo(o.cobranca, o);
        break;
    case AjusteAutomatico::TipoDePagamento:
        avancaGrupo(o.pagamento, o);
        break;
    case AjusteAutomatico::Filial:
        o.filial = proximaFilial(o);
        break;
    }
    return o;
}

OpcoesDaLinha AjustaOpcoesPublico(OpcoesDaLinha o, AjusteAutomatico a)
{
    switch (a) {
    case AjusteAutomatico::Nenhum:
        break;
    case AjusteAutomatico::Todos:
        // Payment runs 0 to 3 before collection changes, so a branch takes eight lines: four with
        // COM, four with SEM. The branch must be tested before collection is changed below, since
        // it moves only when SEM is finished.
        if (o.pagamento == 3) {
            if (o.cobranca == kCobrancaSem)
                o.filial = proximaFilial(o);
            o.pagamento = 0;
            // Ambos (2) also lands on SEM: (2 + 1) % 2 is 1.
            o.cobranca = (o.cobranca + 1) % 2;
        } else {
            ++o.pagamento;
        }
        break;
    case AjusteAutomatico::CobrancaEmDomicilio:
        if (o.cobranca == kCobrancaSem) {
            o.cobranca = kCobrancaCom;
            o.filial = proximaFilial(o);
        } else {
            o.cobranca = kCobrancaSem;
        }
        break;
    case AjusteAutomatico::TipoDePagamento:
        // Cycles only through 0, 1 and 2, moving the branch at the wrap. Choice 3 is never reached
        // from these, and once chosen by hand it stays, held by the min.
        if (o.pagamento == 2) {
            o.pagamento = 0;
            o.filial = proximaFilial(o);
        } else {
            o.pagamento = std::min(o.pagamento + 1, 3);
        }
        break;
    case AjusteAutomatico::Filial:
        o.filial = proximaFilial(o);
        break;
    }
    return o;
}

OpcoesDaLinha AjustaOpcoesCemiterio(OpcoesDaLinha o)
{
    if (o.cobranca == kCobrancaCom) {
        o.cobranca = kCobrancaSem;
        return o;
    }
    if (o.cobranca == kCobrancaSem)
        o.cobranca = kCobrancaCom;
    o.filial = proximaFilial(o);
    return o;
}

bool ColunaDeData(const QString &titulo)
{
    return titulo == QStringLiteral("Adesão até") || titulo == QStringLiteral("Gerar de...")
           || titulo == QStringLiteral("Gerar até...");
}

// Dates need their own comparison because as text "02/01/2025" would come before "31/12/2024".
int ComparaCelulas(const QString &titulo, const QString &a, const QString &b)
{
    if (ColunaDeData(titulo)) {
        const QDate da = dataDaCelula(a), db = dataDaCelula(b);
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    return a.compare(b, Qt::CaseInsensitive);
}

void NumeraPartes(QList<FaturaSelecionada> &linhas, int contratosPorParte)
{
    if (contratosPorParte < 1)
        throw std::invalid_argument("Quantidade de contratos por arquivo inválida.");
    // No row is expected to have this count, so the first row starts its own numbering.
    int quantidade = -1;
    qint64 numero = 0;
    for (FaturaSelecionada &l : linhas) {
        if (l.Quantidade != quantidade) {
            quantidade = l.Quantidade;
            numero = 0;
        }
        ++numero;
        // With 2 contracts per part and a count of 12, a part holds 24 rows: rows 1 to 24 get part
        // 0 and row 25 gets part 1. The product is 64-bit so that it cannot overflow, and the max
        // keeps a zero count from dividing by zero.
        const qint64 porParte = qint64(contratosPorParte) * std::max(1, l.Quantidade);
        l.AuxPaginaAtual = int((numero - 1) / porParte);
    }
}

QList<ArquivoAgrupado> AgrupaEmArquivos(const QList<FaturaSelecionada> &linhas, const QString &prefixo,
                                        const QString &abreviacao, const QString &extensao)
{
    QList<ArquivoAgrupado> arquivos;
    int quantidade = 0, parte = 0;
    QString anterior = QStringLiteral("0");
    for (const FaturaSelecionada &l : linhas) {
        const QString contrato = l.cdContrato.trimmed();
        // When the part changes in the middle of a contract, its remaining rows stay in the open
        // file, and `parte` keeps the old value so that the next contract starts the new file. A
        // change of count cuts at once, even within a contract.
        const bool novo = arquivos.isEmpty() || l.Quantidade != quantidade
                          || (l.AuxPaginaAtual != parte && contrato != anterior);
        if (novo) {
            ArquivoAgrupado a;
            // A name that does not fit leaves its reason in the file's `erro`; grouping goes on
            // and GravaArquivos stops when it reaches that file.
            a.nmArquivo = NomeDoArquivoCarne(prefixo, abreviacao, l.Quantidade, l.AuxPaginaAtual, extensao, &a.erro);
            a.primeiroContrato = contrato;
            arquivos.append(a);
            quantidade = l.Quantidade;
            parte = l.AuxPaginaAtual;
        }
        ArquivoAgrupado &atual = arquivos.last();
        // Only the last entry is compared, which is enough because a contract's rows are adjacent.
        if (atual.contratos.isEmpty() || atual.contratos.last() != contrato)
            atual.contratos.append(contrato);
        atual.faturas.append(l.idFatura);
        anterior = contrato;
    }
    return arquivos;
}

ResultadoDaLinha GravaArquivos(const QList<ArquivoAgrupado> &arquivos, int nnAnoCompetencia, int nnRemessa,
                               int idFilial, db::Connection *c, const std::function<void(int)> &progresso)
{
    ResultadoDaLinha r;
    if (arquivos.isEmpty()) {
        r.Mensagem = QString::fromUtf8(kMsgNenhumaMensalidade);
        return r;
    }
    // A missing connection is raised to the caller, unlike the failures inside the loop, which
    // come back in the result.
    db::Connection *conn = c ? c : db::mainConnection();
    if (!conn)
        throw db::DbError(QStringLiteral("Sem conexão com o banco de dados."));
    db::StoredProc sp(QStringLiteral("SPIcntArquivoCarne_Faturas"), conn);
    sp.addParam(QStringLiteral("nmArquivo"));
    sp.addParam(QStringLiteral("nnAnoCompetencia"));
    sp.addParam(QStringLiteral("nnRemessa"));
    sp.addParam(QStringLiteral("idFilial"));
    sp.addParam(QStringLiteral("idsFatura"));
    sp.addParam(QStringLiteral("idArquivo"), db::ParamDir::Out);
    sp.addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    for (const ArquivoAgrupado &a : arquivos) {
        try {
            // Raised inside the try so that a bad name is reported like a database failure, before
            // any transaction starts.
            if (!a.erro.isEmpty())
                throw std::runtime_error(a.erro.toStdString());
            db::Transaction tr(*conn);
            sp.setParam(QStringLiteral("nmArquivo"), a.nmArquivo);
            sp.setParam(QStringLiteral("nnAnoCompetencia"), nnAnoCompetencia);
            sp.setParam(QStringLiteral("nnRemessa"), nnRemessa);
            sp.setParam(QStringLiteral("idFilial"), idFilial);
            sp.setParam(QStringLiteral("idsFatura"), db::ArrayDeChaves(a.faturas));
            sp.execProc();
            // A call that returns without an id counts as a failure; throwing here skips the
            // commit.
            if (sp.param(QStringLiteral("idArquivo")).isNull())
                throw std::runtime_error("O arquivo não foi criado.");
            tr.commit();
        } catch (const std::exception &e) {
            r.erro = true;
            r.Mensagem = QStringLiteral("ERRO NO CONTRATO: ") + a.primeiroContrato + QStringLiteral("\r\r")
                         + QString::fromUtf8(e.what());
            return r;
        }
        // Counted only after the commit, so on a failure the totals still tell what was stored.
        // `progresso` runs outside the try: an exception from it reaches the caller.
        ++r.arquivos;
        r.faturas += a.faturas.size();
        if (progresso)
            progresso(r.faturas);
    }
    r.Mensagem = QString::fromUtf8(kMsgCarnesGerados);
    return r;
}

// ---------------------------------------------------------------- the list widget

TListaDeArquivos::TListaDeArquivos(QTreeWidget *lista, const QString &nomeOrdem, bool ordenavel)
    : QObject(lista), m_lista(lista), m_nomeOrdem(nomeOrdem)
{
    m_lista->setRootIsDecorated(false);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->installEventFilter(this);
    if (ordenavel) {
        m_lista->header()->setSectionsClickable(true);
        connect(m_lista->header(), &QHeaderView::sectionClicked, this, &TListaDeArquivos::OrdenaPor);
    }
}

QTreeWidgetItem *TListaDeArquivos::Adiciona(const QString &legenda, const TObjetoArquivo &objeto,
                                            const QStringList &subitens)
{
    // The item goes to the end of the list, whatever sort order is remembered; only OrdenaPor
    // rearranges lines.
    auto *item = new QTreeWidgetItem(m_lista);
    item->setText(0, legenda);
    for (int i = 0; i < subitens.size(); ++i)
        item->setText(i + 1, subitens.at(i));
    item->setData(0, kPapelFilial, objeto.idFilial);
    item->setData(0, kPapelMensagem, objeto.Mensagem);
    m_lista->scrollToItem(item);
    emit alterada();
    return item;
}

// A null item gives a default object: branch 0 and no message.
TObjetoArquivo TListaDeArquivos::Objeto(const QTreeWidgetItem *item)
{
    TObjetoArquivo o;
    if (item) {
        o.idFilial = item->data(0, kPapelFilial).toInt();
        o.Mensagem = item->data(0, kPapelMensagem).toString();
    }
    return o;
}

void TListaDeArquivos::DefineMensagem(QTreeWidgetItem *item, const QString &mensagem)
{
    if (item)
        item->setData(0, kPapelMensagem, mensagem);
}

bool TListaDeArquivos::ExcluiSelecionada()
{
    QTreeWidgetItem *item = m_lista->currentItem();
    // The current item can be unselected, and then nothing is removed.
    if (!item || !item->isSelected())
        return false;
    const int pos = m_lista->indexOfTopLevelItem(item);
    // takeTopLevelItem hands over ownership, so the item must be deleted here; pointers to it kept
    // from Adiciona become invalid.
    delete m_lista->takeTopLevelItem(pos);
    const int n = m_lista->topLevelItemCount();
    if (n > 0) {
        // The line that moved into the gap is selected, or the new last one: removing position 2
        // of 3 lines selects position 1.
        QTreeWidgetItem *proximo = m_lista->topLevelItem(std::min(pos, n - 1));
        m_lista->setCurrentItem(proximo);
        proximo->setSelected(true);
        m_lista->setFocus();
    }
    emit alterada();
    return true;
}

void TListaDeArquivos::Limpa()
{
    m_lista->clear();
    emit alterada();
}

int TListaDeArquivos::Quantidade() const
{
    return m_lista->topLevelItemCount();
}

int TListaDeArquivos::colunaOrdem() const
{
    return ordensDasListas().value(m_nomeOrdem).coluna;
}

bool TListaDeArquivos::ordemCrescente() const
{
    return ordensDasListas().value(m_nomeOrdem).crescente;
}

void TListaDeArquivos::OrdenaPor(int coluna)
{
    // The entry is created here on first use with column 0 ascending, so a first click on column 0
    // already reverses to descending.
    OrdemDaLista &o = ordensDasListas()[m_nomeOrdem];
    if (o.coluna == coluna)
        o.crescente = !o.crescente;
    o.coluna = coluna;
    aplicaOrdem();
}

void TListaDeArquivos::aplicaOrdem()
{
    const OrdemDaLista o = ordensDasListas().value(m_nomeOrdem);
    const QString titulo = m_lista->headerItem()->text(o.coluna);
    QList<QTreeWidgetItem *> itens;
    // Items are moved out and back rather than rebuilt, so their hidden data and the pointers
    // callers hold survive the sort.
    while (m_lista->topLevelItemCount() > 0)
        itens.append(m_lista->takeTopLevelItem(0));
    std::stable_sort(itens.begin(), itens.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int r = ComparaCelulas(titulo, a->text(o.coluna), b->text(o.coluna));
        // Descending swaps the test instead of negating it: equal cells must give false both ways,
        // as stable_sort requires, and they keep their current order.
        return o.crescente ? r < 0 : r > 0;
    });
    m_lista->addTopLevelItems(itens);
}

bool TListaDeArquivos::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_lista && ev->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(ev)->key() == Qt::Key_Delete) {
        // The key is consumed even when no line was selected.
        ExcluiSelecionada();
        return true;
    }
    return QObject::eventFilter(obj, ev);
}

} // namespace billing
