/*
 * Warns a user about items still waiting for action and closes the program once the warnings pass
 * a limit. A table built once describes each type of notice by its texts, SQL, sort order and
 * columns, and a single window class draws itself from the matching entry. VerificaPendencias runs
 * the query, fills the list, counts the warning and shows the window; FormClose then compares the
 * counters and may end the application. In notify-only mode the list is shown, but the counters
 * are neither advanced nor saved.
 */
#include "core/frmPendenciaPai.h"
#include "core/frmPendenciaBaixaItensOS.h"
#include "core/frmPendenciaOSAbertas.h"
#include "core/frmPendenciaTransferenciaEstoque.h"
#include "core/frmPendenciaTransferenciaFardamento.h"
#include "core/frmPendenciaTransferenciaPatrimonio.h"
#include "core/frmPendenciaTransferenciaVeiculo.h"
#include "core/frmPendenciapedidoFloricultura.h"
#include "core/ui/ExibicaoModal.h"
#include "core/Local.h"
#include "core/ui/LinhaDeBotoes.h"
#include "core/ui/ListaSomenteLeitura.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kSistemaOperacional = QStringLiteral("Operacional");
const QString kSistemaFunerario = QStringLiteral("Funerário");
const QString kSistemaFloricultura = QStringLiteral("Florimel");
const QString kEquipeOperacoes = QStringLiteral("Suporte Operacional");

// The user's stock places and visible branches.
const QString kLocais = QStringLiteral("(select UL.idLocal from estUsuarioLocal UL where UL.idUsuario = :idUsuario)");
// Like kLocais, this is pasted into larger statements, so any query using it must have :idUsuario
// bound.
const QString kFiliais =
    QStringLiteral("(select VF.idFilial from segVisibilidadeFilial VF where VF.idUsuario = :idUsuario)");
// This inner join also acts as a switch: a user without a row here for the notice type gets no
// pending items at all, whatever the other tables hold. Alias B is then available to the where
// clauses, as type 8 does with B.nnQtdDias.
const QString kBloqueio = QStringLiteral(" join segUsuarioBloqueioAvisos B on B.idUsuario = :idUsuario"
                                         " and B.idTipoAviso = :idTipoAviso ");
// Starts with a comma because it is appended to a select list. VerificaPendencias reads these
// three columns from the result, so each query, and each half of a union, has to include them.
const QString kColunasB = QStringLiteral(", B.idBloqueio, B.qtVisto, B.qtBloqueia ");

// Each entry gives, in order, the type number, window caption, title, SQL, sort order, columns,
// the start and end of the message, and the system name and ending used in the closing message.
// The SQL becomes a subquery named T, so the sort order must use T and names the select list
// exposes. Each query must also return idItemLista, and every column's field name must match a
// selected alias.
QList<TTipoPendencia> montaTipos()
{
    const QString aceite = QStringLiteral(" pendência de aceite. Acesse o sistema ");
    const QString transferencias = QStringLiteral(" e faça o aceite das transferências pendentes.");
    // Shared by types 5 and 6, whose queries both come from sqlOS and so return the same fields.
    const QList<TColunaPendencia> colunasOS = {{QStringLiteral("cdOS"), QStringLiteral("OS"), 80, {}},
                                               {QStringLiteral("dtOSTexto"), QStringLiteral("Dt. da OS"), 100, {}},
                                               {QStringLiteral("nmSolicitante"), QStringLiteral("Solicitante"), 200, {}},
                                               {QStringLiteral("nmFalecido"), QStringLiteral("Falecido"), 200, {}},
                                               {QStringLiteral("nmFilial"), QStringLiteral("Filial"), 220, {}}};
    // Template for types 5 and 6: %1 takes distinct or nothing, %2 the status and %3 the date
    // condition. Type 5 compares with the current time, so an order executed on the 1st at 10:00
    // appears just after 10:00 on the 6th. Type 6 compares with the current date, so one dated the
    // 1st gives the 6th and appears from the 7th. An order qualifies through either of its two
    // branches.
    const QString sqlOS =
        QStringLiteral("select %1 O.idOS as idItemLista, O.cdOS, to_char(O.dtOS, 'DD/MM/YYYY') as dtOSTexto,"
                       " trim(PS.nmPessoa) as nmSolicitante, trim(PF.nmPessoa) as nmFalecido, trim(F.nmFilial) as nmFilial")
        + kColunasB +
        QStringLiteral(" from funOS O"
                       " left join tbgPessoa PS on PS.idPessoa = O.idSolicitante"
                       " left join tbgPessoa PF on PF.idPessoa = O.idFalecido"
                       " left join tbgFilial F on F.idFilial = O.idFilialCadastro")
        + kBloqueio +
        QStringLiteral(" where O.idStatusOS = %2 and %3"
                       "   and (O.idFilialCadastro in ") + kFiliais + QStringLiteral(" or O.idFilialDestino in ") +
        kFiliais + QStringLiteral(")");

    // Type 1 joins two selects by position, the first one naming the columns. The exists and not
    // exists tests on the same table keep a movement out of both halves at once; the first half
    // matches the user's places on idLocalTransferencia, the second on idLocal. Type 8 takes its
    // waiting time from the user's own row: with nnQtdDias 3, a confirmation on the 10th gives the
    // 13th, so the item appears from the 14th. Fields already turned into text by to_char need no
    // date format in their column.
    return {
        {1, QStringLiteral("Transferência de Estoque pendentes"), QStringLiteral("TRANSFERÊNCIAS DE ESTOQUE"),
         QStringLiteral("select M.idMovimento as idItemLista, M.dtMovimento,"
                        " trim(L.nmLocal) || coalesce(' - ' || trim(F.nmFilial), '') as nmLocalCompleto, I.nmItem,"
                        " 'TRANSFERÊNCIA' as Tipo") + kColunasB +
             QStringLiteral(" from estMovimento M"
                            " join estLocal L on L.idLocal = M.idLocalTransferencia"
                            " left join tbgFilial F on F.idFilial = L.idFilial"
                            " left join estItem I on I.idItem = M.idItem") + kBloqueio +
             QStringLiteral(" where M.idTipoMovimento = 50 and M.idMovimentoConfirma is null"
                            "   and M.idLocalTransferencia in ") + kLocais +
             QStringLiteral("   and not exists (select 1 from estMovimentoTransferenciaExclusao X"
                            "                    where X.idMovimento = M.idMovimento)"
                            " union all "
                            "select M.idMovimento, M.dtMovimento, IL.nmLocalCompleto, IL.nmItem, 'EXCLUSÃO'") + kColunasB +
             QStringLiteral(" from estMovimento M"
                            " join vwItemLocal IL on IL.idItem = M.idItem and IL.idLocal = M.idLocal") + kBloqueio +
             QStringLiteral(" where M.idTipoMovimento = 50 and M.idMovimentoConfirma is null"
                            "   and IL.idLocal in ") + kLocais +
             QStringLiteral("   and exists (select 1 from estMovimentoTransferenciaExclusao X"
                            "                where X.idMovimento = M.idMovimento)"),
         QStringLiteral("T.dtMovimento desc"),
         {{QStringLiteral("dtMovimento"), QStringLiteral("Dia"), 100, QStringLiteral("dd/MM/yyyy HH:mm")},
          {QStringLiteral("nmLocalCompleto"), QStringLiteral("Local"), 250, {}},
          {QStringLiteral("nmItem"), QStringLiteral("Item"), 250, {}},
          {QStringLiteral("Tipo"), QStringLiteral("Tipo"), 95, {}}},
         QStringLiteral("Existem "), aceite + kSistemaOperacional + QStringLiteral(" para aceitar."),
         kSistemaOperacional, transferencias},
        {2, QStringLiteral("Transferência de veículo pendentes"), QStringLiteral("TRANSFERÊNCIAS DE VEÍCULO"),
         QStringLiteral("select T.idTransferencia as idItemLista,"
                        " trim(V.nnVeiculo) || ' - ' || trim(V.dsPlaca) as dsVeiculo,"
                        " trim(FS.nmFilial) as nmFilialSaida, trim(FE.nmFilial) as nmFilialEntrada,"
                        " coalesce(T.dsTransferencia, ' ') as dsTransferencia, T.dtTransferencia") + kColunasB +
             QStringLiteral(" from frtTransferenciaVeiculo T"
                            " join frtVeiculo V on V.idVeiculo = T.idVeiculo"
                            " left join tbgFilial FS on FS.idFilial = T.idFilialSaida"
                            " left join tbgFilial FE on FE.idFilial = T.idFilialEntrada") + kBloqueio +
             QStringLiteral(" where T.dtAceite is null and T.idUsuarioAceite is null"
                            "   and T.idFilialEntrada in ") + kFiliais,
         QStringLiteral("T.dtTransferencia desc"),
         {{QStringLiteral("dsVeiculo"), QStringLiteral("Veículo"), 100, {}},
          {QStringLiteral("nmFilialSaida"), QStringLiteral("Filial de Saída"), 140, {}},
          {QStringLiteral("nmFilialEntrada"), QStringLiteral("Filial de Entrada"), 140, {}},
          {QStringLiteral("dsTransferencia"), QStringLiteral("Descrição"), 200, {}},
          {QStringLiteral("dtTransferencia"), QStringLiteral("Data"), 120, QStringLiteral("dd/MM/yyyy HH:mm:ss")}},
         QStringLiteral("Existem "), aceite + kSistemaOperacional + QStringLiteral(" para aceitar."),
         kSistemaOperacional, transferencias},
        {3, QStringLiteral("Transferência de Patrimônio pendentes"), QStringLiteral("TRANSFERÊNCIAS DE PATRIMÔNIO"),
         QStringLiteral("select ET.idTransferencia as idItemLista, trim(P.dsDescricao) as dsDescricao, P.cdEtiqueta,"
                        " to_char(P.vlValor, 'FM999G999G990D00') as vlValor, trim(LS.nmLocal) as nmLocalSaida,"
                        " trim(LE.nmLocal) as nmLocalEntrada, ET.dtCadastro, U.nmLogin") + kColunasB +
             QStringLiteral(" from estTransferencia ET"
                            " join estPatrimonio P on P.idPatrimonio = ET.idPatrimonio"
                            " left join estLocal LS on LS.idLocal = ET.idLocalSaida"
                            " left join estLocal LE on LE.idLocal = ET.idLocalEntrada"
                            " left join vwUsuario U on U.idUsuario = ET.idUsuarioSolicitante") + kBloqueio +
             QStringLiteral(" where ET.cdStatus = 0 and ET.idLocalEntrada in ") + kLocais,
         QStringLiteral("T.dtCadastro desc"),
         {{QStringLiteral("dsDescricao"), QStringLiteral("Descrição do Patrimônio"), 150, {}},
          {QStringLiteral("cdEtiqueta"), QStringLiteral("Etiqueta"), 70, {}},
          {QStringLiteral("vlValor"), QStringLiteral("Valor (R$)"), 80, {}},
          {QStringLiteral("nmLocalSaida"), QStringLiteral("Local de Saída"), 145, {}},
          {QStringLiteral("nmLocalEntrada"), QStringLiteral("Local de Entrada"), 145, {}},
          {QStringLiteral("dtCadastro"), QStringLiteral("Data da Solicitação"), 110, QStringLiteral("dd/MM/yyyy HH:mm")},
          {QStringLiteral("nmLogin"), QStringLiteral("Usuário Solicitante"), 150, {}}},
         QStringLiteral("Existem "), aceite + kSistemaOperacional + QStringLiteral(" para aceitar."),
         kSistemaOperacional, transferencias},
        {4, QStringLiteral("Transferência de Fardamento pendentes"), QStringLiteral("TRANSFERÊNCIAS DE FARDAMENTO"),
         QStringLiteral("select FS.idFardamentoSolicitacao as idItemLista, trim(F.nmFuncionario) as nmFuncionario,"
                        " trim(I.nmItem) as nmItem, FS.nnQtd, FS.nnQtdEnviada, FS.dsMedida,"
                        " to_char(S.dtSolicitacao, 'DD/MM/YYYY') as dtSolicitacaoTexto,"
                        " to_char(FS.dtEnviada, 'DD/MM/YYYY') as dtEnviadaTexto,"
                        " UE.nmUsuario as nmUsuarioEnvia, UR.nmUsuario as nmUsuarioRecebe,"
                        " to_char(FS.dtRecebida, 'DD/MM/YYYY') as dtRecebidaTexto") + kColunasB +
             QStringLiteral(" from dbFolha.folSolicitacaoFardamento S"
                            " join dbFolha.folFardamentoSolicitacao FS on FS.idSolicitacaoFardamento = S.idSolicitacaoFardamento"
                            " join dbFolha.folFuncionario F on F.idFuncionario = S.idFuncionario"
                            " left join estItem I on I.idItem = FS.idItem"
                            " left join vwUsuario UE on UE.idUsuario = FS.idUsuarioEnvia"
                            " left join vwUsuario UR on UR.idUsuario = FS.idUsuarioRecebe") + kBloqueio +
             QStringLiteral(" where not S.flDevolucao and FS.dtEnviada is not null and FS.dtRecebida is null"
                            "   and FS.idLocalMovimento in ") + kLocais,
         QStringLiteral("T.nmFuncionario, T.nmItem"),
         {{QStringLiteral("nmFuncionario"), QStringLiteral("Funionário"), 250, {}},
          {QStringLiteral("nmItem"), QStringLiteral("Item"), 250, {}},
          {QStringLiteral("nnQtd"), QStringLiteral("Qtd. Solicitada"), 85, {}},
          {QStringLiteral("nnQtdEnviada"), QStringLiteral("Qtd. Enviada"), 75, {}},
          {QStringLiteral("dsMedida"), QStringLiteral("Medida"), 60, {}},
          {QStringLiteral("dtSolicitacaoTexto"), QStringLiteral("Solicitado"), 80, {}},
          {QStringLiteral("dtEnviadaTexto"), QStringLiteral("Enviado"), 80, {}},
          {QStringLiteral("nmUsuarioEnvia"), QStringLiteral("Usuario Envia"), 120, {}},
          {QStringLiteral("nmUsuarioRecebe"), QStringLiteral("Usuario Recebe"), 120, {}},
          {QStringLiteral("dtRecebidaTexto"), QStringLiteral("dt. Recebida"), 80, {}}},
         QStringLiteral("Existem "), QStringLiteral(" pendência de aceite. Acesse o sistema Dorvik para aceitar."),
         QStringLiteral("Dorvik"), transferencias},
        {5, QStringLiteral("Baixa de Itens de OS pendentes"), QStringLiteral("BAIXA DE ITENS DE OS PENDENTES"),
         sqlOS.arg(QString(), QStringLiteral("2"),
                   QStringLiteral("O.dtExecutada + interval '5 days' < localtimestamp")),
         QStringLiteral("T.cdOS"), colunasOS,
         QStringLiteral("Existem "), aceite + kSistemaOperacional + QStringLiteral(" para aceitar."),
         kSistemaOperacional, transferencias},
        {6, QStringLiteral("Baixa de Itens de OS pendentes"), QStringLiteral("OS ABERTAS PENDENTES"),
         sqlOS.arg(QStringLiteral("distinct"), QStringLiteral("1"),
                   QStringLiteral("O.dtOS + interval '5 days' < current_date")),
         QStringLiteral("T.cdOS"), colunasOS,
         QStringLiteral("Existem "),
         QStringLiteral(" OS com status ABERTA há mais de 5 dias. Acesse o ") + kSistemaFunerario +
             QStringLiteral(" para alterar."),
         kSistemaFunerario, QStringLiteral(" e faça as alterações pendentes.")},
        {8, QStringLiteral("Pendência Recimento Pedido Floricultura"),
         QStringLiteral("ITENS PENDENTES DE CONFIRMAÇÃO DE RECEBIMENTO"),
         QStringLiteral("select IP.id as idItemLista, P.idPedido, trim(F.nmFilial) as nmFilial,"
                        " trim(C.nmComponente) as nmComponente, IP.qtdItem, IP.qtdEnviado, U.nmUsuario") + kColunasB +
             QStringLiteral(" from dbFlorimel.item_pedido IP"
                            " join dbFlorimel.pedido P on P.idPedido = IP.idPedido"
                            " join dbFlorimel.OrdemCompra_Pedido OC on OC.idPedido = P.idPedido"
                            " left join dbFlorimel.floSubComponente SC on SC.idSubComponente = IP.idSubComponente"
                            " left join dbFlorimel.floComponente C on C.idComponente = SC.idComponente"
                            " left join tbgFilial F on F.idFilial = P.idFilial"
                            " left join vwUsuario U on U.idUsuario = P.idUsuario") + kBloqueio +
             QStringLiteral(" where IP.qtdEnviado is not null and IP.qtdRecebido is null"
                            "   and OC.dtConfirmacaoMotorista + make_interval(days => B.nnQtdDias) < current_date"
                            "   and P.idFilial in ") + kFiliais,
         QStringLiteral("T.nmFilial, T.idPedido, T.nmComponente"),
         {{QStringLiteral("idPedido"), QStringLiteral("Nº Pedido"), 70, {}},
          {QStringLiteral("nmFilial"), QStringLiteral("Filial"), 230, {}},
          {QStringLiteral("nmComponente"), QStringLiteral("Item"), 240, {}},
          {QStringLiteral("qtdItem"), QStringLiteral("Qtd. Solicitada"), 85, {}},
          {QStringLiteral("qtdEnviado"), QStringLiteral("Qtd. Enviada"), 85, {}},
          {QStringLiteral("nmUsuario"), QStringLiteral("Solicitante"), 250, {}}},
         QStringLiteral("Existem "), aceite + kSistemaFloricultura + QStringLiteral(" para aceitar."),
         kSistemaFloricultura, QStringLiteral(" e faça o aceite dos Pedidos pendentes de aceite de recebimento.")},
    };
}

const QList<TTipoPendencia> &tipos()
{
    // Built on the first call and kept until the program ends. The windows hold pointers to its
    // elements, so the list must not change afterwards.
    static const QList<TTipoPendencia> t = montaTipos();
    return t;
}

// Turns a field into cell text. A column with a date format is treated as a date whatever the
// field's type, so that test comes before the one for numbers. A double gets two decimals in
// Brazilian style, so 1234.5 becomes 1.234,50; integers and text go through the last line
// unchanged except for trimming.
QString textoDoValor(const QVariant &v, const QString &formatoData)
{
    // Null has to be caught first, or a null number would be shown as 0,00.
    if (v.isNull())
        return QString();
    if (!formatoData.isEmpty())
        return v.toDateTime().toString(formatoData);
    if (v.typeId() == QMetaType::Double)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
    return v.toString().trimmed();
}

} // namespace

const QList<int> &TiposDePendencia()
{
    // There is no type 7. A number added here also needs an entry in montaTipos and a case in
    // CriaJanelaPendencia.
    static const QList<int> ordem = {1, 2, 3, 4, 5, 6, 8};
    return ordem;
}

// Searches the table by number, not by position, since the numbering has a gap. The result points
// into the static table, so it stays valid and must not be deleted; a number without an entry,
// such as 7, gives nullptr.
const TTipoPendencia *TipoPendencia(int tipo)
{
    for (const TTipoPendencia &t : tipos())
        if (t.Tipo == tipo)
            return &t;
    return nullptr;
}

// The spaces around the number belong to the type's texts. Type 6 with 3 rows gives "Existem 3 OS
// com status ABERTA há mais de 5 dias. Acesse o Funerário para alterar."
QString MensagemPendencias(const TTipoPendencia &t, int quantidade)
{
    return t.MensagemInicio + QString::number(quantidade) + t.MensagemFim;
}

// Chooses the wording only; the closing itself is decided in FormClose. A negative number
// announces the closing, 1 has its own singular sentence, and 0 uses the plural one, as 2 and
// above do.
QString TextoAvisoRestantes(int restantes)
{
    if (restantes < 0)
        return QStringLiteral("ATENÇÃO! O SISTEMA SERÁ FECHADO!");
    if (restantes == 1)
        return QStringLiteral("Falta 1 aviso antes do bloqueio do sistema!");
    return QStringLiteral("Faltam ") + QString::number(restantes) + QStringLiteral(" avisos antes do bloqueio do sistema!");
}

// Joins three parts separated by carriage returns. The middle one varies by type: for type 6 it
// reads "Vá ao sistema Funerário e faça as alterações pendentes."
QString MensagemFechamento(const TTipoPendencia &t)
{
    return QStringLiteral("O Sistema será fechado!\rVá ao sistema ") + t.SistemaFechamento + t.FimFechamento +
           QStringLiteral("\rCaso seja urgente, entre em contato com o ") + kEquipeOperacoes +
           QStringLiteral(" e peça a liberação de acesso.");
}

// Counts the notice about to be shown and picks the limit. A saved limit of 1 or more wins over
// the general parameter: with 2 seen, a saved limit of 0 and a parameter of 5 the result is 3 of
// 5, while a saved limit of 4 gives 3 of 4.
TContagemAvisos ContaAviso(int qtVistoGravado, int qtBloqueiaGravado, int qtBloqueiaParametro)
{
    return {qtVistoGravado + 1, qtBloqueiaGravado >= 1 ? qtBloqueiaGravado : qtBloqueiaParametro};
}

// Builds the whole window from the table entry, so tipo must be a number that TipoPendencia knows:
// the body reads m_tipo from the start. No data is loaded here; that waits for VerificaPendencias.
TfrmPendenciaPai::TfrmPendenciaPai(int tipo, QWidget *parent) : TfrmSimples(parent), m_tipo(TipoPendencia(tipo))
{
    Q_ASSERT(m_tipo);
    setWindowTitle(m_tipo->Caption);
    // setWindowFlags replaces the whole set, so every wanted button is listed. Maximize is left
    // out, in keeping with the fixed size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(860, 420);
    auto *v = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    topo->addWidget(Image1);
    auto *textos = new QVBoxLayout;
    lblTitulo = new QLabel(m_tipo->Titulo, this);
    lblTitulo->setStyleSheet(QStringLiteral("font-family: Tahoma; font-size: 16px; color: rgb(0, 96, 191);"));
    lblMensagem = new QLabel(this);
    lblMensagem->setStyleSheet(QStringLiteral("font-family: Tahoma; font-size: 15px; color: black;"));
    lblAviso = new QLabel(this);
    lblAviso->setStyleSheet(QStringLiteral("font-family: Tahoma; font-size: 15px; font-weight: bold; color: blue;"));
    textos->addWidget(lblTitulo);
    textos->addWidget(lblMensagem);
    textos->addWidget(lblAviso);
    topo->addLayout(textos, 1);
    v->addLayout(topo);
    QStringList cab;
    // Headers, widths and later the cells all follow the order of Colunas, so changing that order
    // in the table moves all three together.
    for (const TColunaPendencia &c : m_tipo->Colunas)
        cab << c.Titulo;
    lsvPendencias = ui::ListaSomenteLeitura(this, QStringLiteral("lsvPendencias"), cab);
    for (int i = 0; i < m_tipo->Colunas.size(); ++i)
        lsvPendencias->setColumnWidth(i, m_tipo->Colunas[i].Largura);
    v->addWidget(lsvPendencias, 1);
    auto *baixo = new TLinhaDeBotoes(this, {{QStringLiteral("btnOK"), QStringLiteral("OK"), 0, &btnOK, [this] { btnOKClick(); }}});
    baixo->insertStretch(0);
    v->addLayout(baixo);

    // The parameters are declared once here; GravaContadores only fills in values, so the names
    // must match in both places.
    SPU.setProcName(QStringLiteral("SPUsegUsuarioBloqueioAvisos_Quantidades;1"));
    SPU.addParam(QStringLiteral("idBloqueio"))
        .addParam(QStringLiteral("qtVisto"))
        .addParam(QStringLiteral("qtBloqueia"))
        .addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    // FormClose calls this after the closing message. The default quits the application's event
    // loop.
    Encerrar = [] { QCoreApplication::quit(); };
}

// Sends the absolute count and limit for one counter row, not an increment, so the caller must
// work out the new values first.
void TfrmPendenciaPai::GravaContadores(int idBloqueio, int visto, int bloqueia)
{
    // Drops the values of an earlier call before the new ones are set.
    SPU.clearValues();
    SPU.setParam(QStringLiteral("idBloqueio"), idBloqueio);
    SPU.setParam(QStringLiteral("qtVisto"), visto);
    SPU.setParam(QStringLiteral("qtBloqueia"), bloqueia);
    SPU.execProc();
}

// Runs the type's query for the logged-in user. With no rows it resets the saved counter and
// returns without showing a window; otherwise it fills the list, counts this notice, saves the
// count and shows the window.
void TfrmPendenciaPai::VerificaPendencias()
{
    const QVariantMap usuario{{QStringLiteral("idUsuario"), Local->idUsuario},
                              {QStringLiteral("idTipoAviso"), m_tipo->Tipo}};
    // Closing the query and clearing its parameters first lets the method run again on the same
    // window.
    qryDados.close();
    qryDados.clearParams();
    // The general limit is added as a column to every row, with 0 when the parameter row is
    // missing. The alias T is what the Ordem texts refer to.
    qryDados.setSQL(QStringLiteral("select T.*, coalesce((select P.vlInteger from cntParametro P"
                                   " where P.idParametro = 9044), 0) as qtBloqueiaParametro from (") +
                    m_tipo->Sql + QStringLiteral(") T order by ") + m_tipo->Ordem);
    // The names must match the placeholders in the shared SQL fragments, where :idUsuario appears
    // more than once.
    qryDados.bind(QStringLiteral("idUsuario"), Local->idUsuario);
    qryDados.bind(QStringLiteral("idTipoAviso"), m_tipo->Tipo);
    qryDados.open();

    if (qryDados.isEmpty()) {
        if (!flApenasNotifica) {
            // Everything accepted: the counter starts again from the general allowance.
            const int idBloqueio =
                Local->Volte(QStringLiteral(" SELECT idBloqueio from segUsuarioBloqueioAvisos"
                                            " where idTipoAviso = :idTipoAviso and idUsuario = :idUsuario"
                                            " order by idBloqueio limit 1"),
                             QStringLiteral("idBloqueio"), usuario, 0)
                    .toInt();
            // An empty result can also mean that the user has no counter row for this type. The
            // lookup then gives its default of 0 and there is nothing to reset.
            if (idBloqueio > 0)
                GravaContadores(idBloqueio, 0,
                                Local->Volte(QStringLiteral("select vlInteger from cntParametro where idParametro = 9044"),
                                             QStringLiteral("vlInteger"), 0)
                                    .toInt());
        }
        return;
    }

    // Raised only when pending items were found and the notice counts toward the limit; a
    // notify-only call leaves it untouched.
    if (!flApenasNotifica)
        Local->flLimitaFunerarioGestorPendencias = true;

    // Without this, a second call would append its rows to the earlier ones.
    lsvPendencias->clear();
    for (qryDados.first(); !qryDados.eof(); qryDados.next()) {
        auto *item = new QTreeWidgetItem(lsvPendencias);
        for (int i = 0; i < m_tipo->Colunas.size(); ++i) {
            const TColunaPendencia &c = m_tipo->Colunas[i];
            item->setText(i, textoDoValor(qryDados.fieldByName(c.Campo).value(), c.FormatoData));
        }
        // The item's id travels with the row in column 0's user data, since it is not a visible
        // column.
        item->setData(0, Qt::UserRole, qryDados.fieldByName(QStringLiteral("idItemLista")).value());
    }
    lblMensagem->setText(MensagemPendencias(*m_tipo, qryDados.recordCount()));

    if (!flApenasNotifica) {
        // The loop has moved past the end, so the cursor must return to a real row before the
        // counters are read. They come from the user's row in the block table, not from the listed
        // item, so the last row serves.
        qryDados.last();
        const TContagemAvisos c = ContaAviso(qryDados.fieldByName(QStringLiteral("qtVisto")).asInteger(),
                                             qryDados.fieldByName(QStringLiteral("qtBloqueia")).asInteger(),
                                             qryDados.fieldByName(QStringLiteral("qtBloqueiaParametro")).asInteger());
        // Kept in members because FormClose compares them after this method has shown the window.
        qtVisto = c.qtVisto;
        qtBloqueia = c.qtBloqueia;
        lblAviso->setText(TextoAvisoRestantes(c.restantes()));
        if (c.restantes() < 0)
            lblAviso->setStyleSheet(QStringLiteral("font-family: Tahoma; font-size: 15px; font-weight: bold; color: red;"));
        // Saved before the window appears, so the notice counts even if the program ends while it
        // is open. The limit picked by ContaAviso is passed too, including when it came from the
        // general parameter.
        GravaContadores(qryDados.fieldByName(QStringLiteral("idBloqueio")).asInteger(), qtVisto, qtBloqueia);
    } else {
        // Nothing is counted in this mode, so no number of remaining notices is shown.
        lblAviso->clear();
    }
    ExibeModal(this);
}

// Only asks the window to close; whether the program ends as well is settled in FormClose.
void TfrmPendenciaPai::btnOKClick() { close(); }

void TfrmPendenciaPai::FormClose(TCloseAction &Action)
{
    // The limit itself is still allowed: with a limit of 3, the third notice closes normally and
    // the fourth shows the message and ends the program.
    if (qtVisto > qtBloqueia) {
        Local->MSG_OK(MensagemFechamento(*m_tipo), true);
        Encerrar();
        // Once the application has been told to quit, the base class's close handling is skipped.
        return;
    }
    TfrmSimples::FormClose(Action);
}

// Creates the window class for a type without loading or showing anything; the caller still has to
// run VerificaPendencias. A number without a case, such as 7, gives nullptr, so the result must be
// tested before use.
TfrmPendenciaPai *CriaJanelaPendencia(int tipo)
{
    switch (tipo) {
    case 1: return new TfrmPendenciaTransferenciaEstoque;
    case 2: return new TfrmPendenciaTransferenciaVeiculo;
    case 3: return new TfrmPendenciaTransferenciaPatrimonio;
    case 4: return new TfrmPendenciaTransferenciaFardamento;
    case 5: return new TfrmPendenciaBaixaItensOS;
    case 6: return new TfrmPendenciaOSAbertas;
    case 8: return new TfrmPendenciapedidoFloricultura;
    default: return nullptr;
    }
}
