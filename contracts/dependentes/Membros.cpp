/*
 * Supplies the conversions, queries and widgets that member editors are built from. Typed text is
 * turned into typed nulls or values for procedures, and dates into a common text form for
 * comparison. For the registry choices, CamposDoCadastro creates fields and pickers first, then
 * places them in a Grade; a picker writes the chosen id into the struct and runs a callback, and
 * MostraNomesDoCadastro turns the ids into names with one query. The fields must exist before they
 * are placed or filled.
 */
#include "contracts/dependentes/Membros.h"
#include "contracts/contrato/GravacaoContrato.h"
#include "contracts/contrato/JanelaContrato.h"
#include "core/Seletor.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"
#include "core/ui/PecasDialogo.h"

#include <QColor>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>

namespace membros {

int IdadeEmAnos(const QDate &nascimento, const QDateTime &agora)
{
    if (!nascimento.isValid())
        return -1;
    // Age is elapsed time from midnight of the birth date, divided by 365.25 days and rounded
    // down. From 1 January 2001 to midnight of 1 January 2002 there are 365 days, 0.999 of a year,
    // so the age is still 0; from 06:00 that day it is 1. A birth date one day ahead of agora
    // rounds down to -1, the same value as no date.
    const qint64 ms = QDateTime(nascimento, QTime(0, 0)).msecsTo(agora);
    return int(std::floor(double(ms) / (365.25 * 86400000.0)));
}

ContagemDependentes ContaDependentes(int idContrato)
{
    ContagemDependentes c;
    // The counting rules are in the database function; this only maps its three columns. With no
    // row, the zeros from the struct's initializers are returned.
    auto q = db::NovaQuery(QStringLiteral("select * from fnContagemDependentes(:id)"), nullptr,
                           {{QStringLiteral("id"), idContrato}});
    if (q->isEmpty())
        return c;
    auto f = [&q](const char *n) { return q->fieldByName(QString::fromLatin1(n)); };
    c.QtdDep = f("qtdDep").asInteger();
    c.QtdAdic = f("qtdAdic").asInteger();
    c.QtdDepFalecidoCiclo = f("qtdDepFalecidoCiclo").asInteger();
    return c;
}

void EventoAlteracao(int idContrato, const QString &texto, int idMotivoCancelamento)
{
    contrato::InsereEventoContrato(texto, false, QDateTime(), 10, idContrato, idMotivoCancelamento);
}

int ContratoDaJanela(const QObject *o)
{
    // An object that is not inside a contract window gives a null pointer, which is turned into 0,
    // so callers must treat 0 as no contract.
    contrato::JanelaContrato *j = contrato::JanelaDe(o);
    return j ? j->ValorListado(QStringLiteral("idContrato")).toInt() : 0;
}

bool TemDigito(const QString &s)
{
    // An untouched date mask still holds its slashes, so testing for an empty string would not
    // tell that nothing was typed; looking for a digit does.
    return !util::RetornaNumeros(s).isEmpty();
}

QString DataBR(const QVariant &v)
{
    // Any time of day in the value is dropped by the conversion to a date; a null or unreadable
    // value gives an invalid date and so an empty text.
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QVariant TextoOuNulo(const QString &s)
{
    // Text of blanks only counts as empty and becomes a null.
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant DataOuNula(const QString &s)
{
    // The null carries the date-time type, so the parameter keeps its type even without a value. A
    // typed date is sent as midnight of that day.
    if (!TemDigito(s))
        return QVariant(QMetaType(QMetaType::QDateTime));
    return QDateTime(formatos::lerData(s), QTime(0, 0));
}

QVariant ChaveOuNula(int id)
{
    // Zero stands for nothing chosen in the editors' id fields; sending it as a null avoids
    // passing 0 as if it were a real key.
    return id > 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

QString DataGuardadaParaComparar(const QVariant &guardada)
{
    const QString d = DataBR(guardada);
    // The placeholder has the shape of an empty date mask and must stay identical to the one in
    // DataDigitadaParaComparar, or an empty date would be taken for a change.
    return d.isEmpty() ? QStringLiteral("  /  /    ") : d;
}

QString DataDigitadaParaComparar(const QString &digitada)
{
    // A half-typed date keeps its text, so it differs from the placeholder and shows up as a
    // change against an empty stored date.
    return TemDigito(digitada) ? digitada.trimmed() : QStringLiteral("  /  /    ");
}

NomesDoCadastro RetornaNomes(int idCidadeNascimento, int idEstadoCivil, int idProfissao, int idReligiao)
{
    // Each name is its own scalar subquery, so the query returns one row whatever the ids are. An
    // id without a match gives a null in its column alone and leaves the other names intact, which
    // inner joins would not do.
    auto q = db::NovaQuery(QStringLiteral("select (select C.nmCidade from tbgCidade C where C.idCidade = :c) as cidade,"
                                          " (select E.sgEstado from tbgCidade C join tbgEstado E on E.idEstado = C.idEstado"
                                          "   where C.idCidade = :c) as uf,"
                                          " (select dsEstadoCivil from TbgEstadoCivil where idEstadoCivil = :ec) as estadoCivil,"
                                          " (select nmProfissao from TbgProfissao where idProfissao = :p) as profissao,"
                                          " (select nmReligiao from TbgReligiao where idReligiao = :r) as religiao"),
                           nullptr,
                           {{QStringLiteral("c"), idCidadeNascimento},
                            {QStringLiteral("ec"), idEstadoCivil},
                            {QStringLiteral("p"), idProfissao},
                            {QStringLiteral("r"), idReligiao}});
    auto t = [&q](const char *c) { return q->fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    return {t("cidade"), t("uf"), t("estadoCivil"), t("profissao"), t("religiao")};
}

// Each row has four columns: caption and field in 0 and 1, the optional second pair in 2 and 3.
// Without a second widget its caption is ignored. The row counter advances once per call, so the
// order of calls is the order on screen.
void Grade::adiciona(const QString &rotulo, QWidget *a, const QString &rotulo2, QWidget *b)
{
    g->addWidget(new QLabel(rotulo, pai), linha, 0);
    g->addWidget(a, linha, 1);
    if (b) {
        g->addWidget(new QLabel(rotulo2, pai), linha, 2);
        g->addWidget(b, linha, 3);
    }
    ++linha;
}

QWidget *ComBotao(QWidget *pai, QWidget *campo, QWidget *botao)
{
    auto *c = new QWidget(pai);
    auto *h = new QHBoxLayout(c);
    // Without the default margins the pair lines up with fields placed directly in the grid.
    h->setContentsMargins(0, 0, 0, 0);
    // Adding a widget to the layout makes the container its parent, so the field and button are
    // destroyed with the container.
    h->addWidget(campo);
    h->addWidget(botao);
    return c;
}

QPushButton *BotaoDeEscolha(QWidget *pai, const char *nome, const Escolha &escolha, const std::function<void()> &depois)
{
    auto *b = Nomeado<QPushButton>(pai, nome, QStringLiteral("..."));
    b->setMaximumWidth(30);
    // The lambda copies escolha, but that copy holds a raw pointer to the id, so the variable must
    // stay at the same address while the button can be clicked. With pai as context, the
    // connection ends when pai is destroyed. The window is looked up at each click, so pai may be
    // placed in its dialog later.
    QObject::connect(b, &QPushButton::clicked, pai, [pai, escolha, depois] {
        const int id = AbreSeletor(QString::fromLatin1(escolha.classe), pai->window(), false);
        // A result of 0 or less means no choice: the previous id stays and the callback does not
        // run.
        if (id <= 0)
            return;
        *escolha.id = id;
        // Runs after the id is stored, so a callback that reads the ids sees the new choice. An
        // empty function is allowed.
        if (depois)
            depois();
    });
    return b;
}

void MontaAdesoesCliente(QTreeWidget *lista, int idContrato, int idPessoa, const QDate &hoje)
{
    // The list is rebuilt from nothing, so calling this again after a change does not duplicate
    // rows; it does drop the current selection.
    lista->clear();
    auto q = db::NovaQuery(QStringLiteral("select A.idRegistro, S.dsServico, A.dtAdesao, A.dtCarencia, S.flUnico, S.flTaxaDoFunerario,"
                                          " S.flCobrancaIndividual from cntAdesoesServicoCliente A"
                                          " join cntServicoContrato SV on SV.idServicoContrato = A.idServicoContrato"
                                          " join cntServico S on S.idServico = SV.idServico"
                                          " where A.idPessoa = :p and A.idContrato = :c and not A.flExcluido"
                                          " order by S.flUnico desc, S.dsServico"),
                           nullptr, {{QStringLiteral("p"), idPessoa}, {QStringLiteral("c"), idContrato}});
    auto simNao = [](bool b) { return b ? QStringLiteral("SIM") : QStringLiteral("NÃO"); };
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lista);
        // The adhesion's key travels hidden in column 0, so an action on a selected row can find
        // its record without relying on the texts.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString().trimmed());
        it->setText(1, DataBR(q->fieldByName(QStringLiteral("dtAdesao")).value()));
        const QDate carencia = q->fieldByName(QStringLiteral("dtCarencia")).value().toDate();
        it->setText(2, DataBR(carencia));
        it->setText(3, simNao(q->fieldByName(QStringLiteral("flUnico")).asBoolean()));
        it->setText(4, simNao(q->fieldByName(QStringLiteral("flTaxaDoFunerario")).asBoolean()));
        it->setText(5, simNao(q->fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean()));
        // The last day of the waiting period is no longer red: with a dtCarencia of 10 May, the
        // row is red on the 9th and normal on the 10th. A row without that date keeps its normal
        // colour.
        if (carencia.isValid() && carencia > hoje)
            for (int c = 0; c < 6; ++c)
                it->setForeground(c, QColor(Qt::red));
    }
}

// Must run before the other two methods, since the widget pointers are null until then. The
// pickers keep the addresses of this struct's id members, so it must not be moved or destroyed
// while they are in use; a copy's ids would not be updated by them.
void CamposDoCadastro::CriaCamposDoCadastro(QWidget *pai, const std::function<void()> &depois)
{
    auto texto = [pai](const char *nome) {
        auto *e = Nomeado<QLineEdit>(pai, nome);
        e->setReadOnly(true);
        return e;
    };
    EdtCidadeNascimento = texto("EdtCidadeNascimento");
    EdtSgEstadoNascimento = texto("EdtSgEstadoNascimento");
    EdtEstadoCivil = texto("EdtEstadoCivil");
    EdtProfissao = texto("EdtProfissao");
    EdtReligiao = texto("EdtReligiao");
    // There is one picker for two texts: the state letters follow from the chosen city and have no
    // id of their own.
    BtnCidadeNascimento = BotaoDeEscolha(pai, "BtnCidadeNascimento", {"TfrmCadCidade", &idCidadeNascimento}, depois);
    BtnEstadoCivil = BotaoDeEscolha(pai, "BtnEstadoCivil", {"TfrmCadEstadoCivil", &idEstadoCivil}, depois);
    BtnProfissao = BotaoDeEscolha(pai, "BtnProfissao", {"TfrmCadProfissao", &idProfissao}, depois);
    BtnReligiao = BotaoDeEscolha(pai, "BtnReligiao", {"TfrmCadReligiao", &idReligiao}, depois);
}

void CamposDoCadastro::AdicionaCamposDoCadastro(Grade &grade)
{
    // ComBotao moves the text and its picker into a container, so this is called once for each set
    // of fields.
    grade.adiciona(QStringLiteral("Local do Nascimento"), ComBotao(grade.pai, EdtCidadeNascimento, BtnCidadeNascimento),
                   QStringLiteral("Estado"), EdtSgEstadoNascimento);
    grade.adiciona(QStringLiteral("Estado Civil"), ComBotao(grade.pai, EdtEstadoCivil, BtnEstadoCivil),
                   QStringLiteral("Profissão"), ComBotao(grade.pai, EdtProfissao, BtnProfissao));
    grade.adiciona(QStringLiteral("Religião"), ComBotao(grade.pai, EdtReligiao, BtnReligiao));
}

void CamposDoCadastro::MostraNomesDoCadastro()
{
    // The ids may come from the caller or from a picker; either way the texts change only when
    // this runs, so it has to follow each change of an id. An id of 0 leaves its text empty.
    const NomesDoCadastro n = RetornaNomes(idCidadeNascimento, idEstadoCivil, idProfissao, idReligiao);
    EdtCidadeNascimento->setText(n.cidade);
    EdtSgEstadoNascimento->setText(n.uf);
    EdtEstadoCivil->setText(n.estadoCivil);
    EdtProfissao->setText(n.profissao);
    EdtReligiao->setText(n.religiao);
}

} // namespace membros
