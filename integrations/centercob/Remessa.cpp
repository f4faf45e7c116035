/*
 * Builds the remittance files: fixed-width text records, with a header, one detail per
 * registration and a trailer that carries the totals. LinhasDaConsulta turns query rows into
 * TLinhaRemessa values, and TMontadorRemessa groups them by file and passes finished records to a
 * destination, which may collect them in memory as MontaArquivosRemessa does. The rows of one file
 * must arrive together, and fim must be called after the last row, or the last file gets no
 * trailer. Fields are appended in order without separators, so each one must fill its exact width
 * or everything after it moves.
 */
#include "integrations/centercob/Remessa.h"

#include "core/db/Connection.h"
#include "core/report/PortaBruta.h"

namespace centercob {

namespace {

// Six characters long, and the column positions of the header and of the details count on that
// length. It also starts the file name.
const QString kRemetente = QStringLiteral("000909");

// The trimmed value cut to `largura` characters, appended to the record with its control characters as
// blanks; written in place (no copy of the value per field).
qsizetype acrescentaCortado(QString &r, const QString &valor, int largura)
{
    // Trimming comes before the cut, so leading blanks do not use up the field's width.
    const QStringView v = QStringView(valor).trimmed().left(largura);
    const qsizetype inicio = r.size();
    r.append(v);
    // Control characters are replaced one for one, not removed, so the width stays right. A line
    // break left inside a name would split the record in two.
    QChar *p = r.data() + inicio;
    for (qsizetype i = 0; i < v.size(); ++i)
        if (p[i].unicode() < 0x20 || p[i].unicode() == 0x7f)
            p[i] = QLatin1Char(' ');
    return v.size();
}

// Trimmed text, blanks on the right, cut to the width; control characters become blanks.
void texto(QString &r, const QString &valor, int largura)
{
    // The number of characters really written decides the padding: "SC" in a width of 5 gets three
    // blanks, and an empty value becomes a field of blanks.
    const qsizetype n = acrescentaCortado(r, valor, largura);
    r.resize(r.size() + (largura - n), QLatin1Char(' '));
}

// Trimmed number, zeros on the left, cut to the width (its first characters kept).
void numero(QString &r, const QString &valor, int largura)
{
    // The zeros go in before the value, so its length must be known first, measured with the same
    // trim and cut that acrescentaCortado applies. "123" in a width of 6 gives "000123"; an empty
    // value gives all zeros.
    const qsizetype n = qMin<qsizetype>(QStringView(valor).trimmed().size(), largura);
    r.resize(r.size() + (largura - n), QLatin1Char('0'));
    acrescentaCortado(r, valor, largura);
}

// Both branches write eight characters, so a missing date keeps the later columns in place.
void data(QString &r, const QDate &d)
{
    r += d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
}

void brancos(QString &r, int n) { r.resize(r.size() + n, QLatin1Char(' ')); }

// Removes every occurrence of each listed character: "12.345-6" with "./-" becomes "123456". Works
// on its own copy, so the row is left untouched.
QString semCaracteres(QString s, const char *quais)
{
    for (const char *c = quais; *c; ++c)
        s.remove(QLatin1Char(*c));
    return s;
}

// Amounts travel as whole cents without a separator: 150.00 becomes "15000", which the ten-wide
// field turns into "0000015000".
QString centavos(const util::Dinheiro &v)
{
    return QString::number(v.emCentavos());
}

// Closes a record: blanks up to the last six columns, then the sequence number. It has to be the
// last field, since the fill works from the record's total length and not from a width of its own.
void sequencia(QString &r, int seq)
{
    r.resize(kTamanhoRegistro - 6, QLatin1Char(' '));
    numero(r, QString::number(seq), 6);
}

} // namespace

QString NomeArquivoRemessa(const QDate &geracao, int nnArquivoDia)
{
    // For 5 March 2024 and the day's file 7 the name is "000909_05032024_00007.txt".
    return kRemetente + QLatin1Char('_') + geracao.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_')
           + QString::number(nnArquivoDia).rightJustified(5, QLatin1Char('0')) + QStringLiteral(".txt");
}

QString RegistroHeader(const QDate &geracao, int nnArquivo)
{
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QStringLiteral("A2");
    r += kRemetente;
    data(r, geracao);
    // This gap puts the two numbers that follow in columns 987-994 and 995-1000, right before the
    // sequence number.
    brancos(r, 970);
    numero(r, QStringLiteral("13"), 8);
    numero(r, QString::number(nnArquivo), 6);
    // The header is the first record of its file, so its number is fixed; TMontadorRemessa::linha
    // counts it separately.
    sequencia(r, 1);
    return r;
}

// The numbers beside the fields are their columns, counted from 1. Changing one width moves every
// later field, so the columns of the whole rest of the record must be checked with it.
QString RegistroDetalhe(const TLinhaRemessa &l, int seq)
{
    const QString tipo = l.cdTipoCobranca.left(1);
    // Some columns belong to one kind of charge. For the other kinds they are still written, as
    // blanks or zeros, which keeps the layout the same for all records.
    const bool energia = tipo == QLatin1String("E"), cartao = tipo == QLatin1String("C"), debito = tipo == QLatin1String("D");
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QStringLiteral("D2");
    r += kRemetente;
    // An empty kind still takes its column; appending the empty text would move the rest of the
    // record one place to the left.
    r += tipo.isEmpty() ? QStringLiteral(" ") : tipo;                          // 9
    numero(r, l.nnUnidadeConsumidora, 25);                                    // 10-34
    r += QStringLiteral("0000000000");                                        // 35-44
    texto(r, l.cdOcorrencia.left(1), 1);                                      // 45
    brancos(r, 24);                                                           // 46-69
    texto(r, l.nmCidade, 50);                                                 // 70-119
    texto(r, l.cdUF, 2);                                                      // 120-121
    numero(r, semCaracteres(l.cdCEP, "-"), 8);                                // 122-129
    numero(r, l.cdConcessionaria, 6);                                         // 130-135
    numero(r, QStringLiteral("5845"), 6);                                     // 136-141
    // Reading date and bill due date belong to energy bills; other kinds get eight zeros even when
    // the row holds a date.
    data(r, energia ? l.dtFaturamento : QDate());                             // 142-149
    data(r, energia ? l.dtVencimento : QDate());                              // 150-157
    r += l.flPessoaFisica ? QLatin1Char('F') : QLatin1Char('J');              // 158
    texto(r, l.nmTitularConta, 70);                                           // 159-228
    texto(r, l.nmTitularConta, 70);                                           // 229-298
    texto(r, l.nmRazaoSocial, 70);                                            // 299-368
    texto(r, semCaracteres(l.cdCPFCNPJTitular, "./-"), 15);                   // 369-383
    texto(r, semCaracteres(l.cdRGInscEst, "./-"), 20);                        // 384-403
    data(r, l.dtNascimento);                                                  // 404-411
    texto(r, l.dsEMail, 50);                                                  // 412-461
    texto(r, l.dsEndereco, 50);                                               // 462-511
    texto(r, l.nnEndereco, 6);                                                // 512-517
    texto(r, l.nmBairro, 30);                                                 // 518-547
    texto(r, l.dsComplemento, 30);                                            // 548-577
    numero(r, semCaracteres(l.dsTelefone1, "-()"), 11);                       // 578-588
    numero(r, semCaracteres(l.dsTelefone2, "-()"), 11);                       // 589-599
    const QString celular = semCaracteres(l.dsCelular, "-()");
    numero(r, celular, 11);                                                   // 600-610
    // The first seven characters of the mobile number are written a second time as text, besides
    // the full number before them.
    texto(r, celular.trimmed().left(7), 7);                                   // 611-617
    texto(r, l.nmPai, 50);                                                    // 618-667
    texto(r, l.nmMae, 50);                                                    // 668-717
    data(r, l.dtVencimentoPrimeira);                                          // 718-725
    numero(r, centavos(l.vlParcela), 10);                                     // 726-735
    numero(r, QString::number(l.qtParcelas), 2);                              // 736-737
    r += QStringLiteral("000000000000000000000000000000000000");              // 738-773
    texto(r, l.nnCobranca, 10);                                               // 774-783
    r += QStringLiteral("00");                                                // 784-785
    brancos(r, 100);                                                          // 786-885
    texto(r, l.nnCliente, 25);                                                // 886-910
    texto(r, debito ? l.nnAgencia : QString(), 8);                            // 911-918
    texto(r, debito ? l.nnDigitoAgencia : QString(), 3);                      // 919-921
    texto(r, debito ? l.nnConta : QString(), 12);                             // 922-933
    texto(r, debito ? l.nnDigitoConta : QString(), 3);                        // 934-936
    texto(r, debito ? l.cdOperacaoConta : QString(), 4);                      // 937-940
    r += QLatin1Char('N');                                                    // 941
    texto(r, cartao ? semCaracteres(l.nnCartaoCredito, "-") : QString(), 16); // 942-957
    brancos(r, 3);                                                            // 958-960
    texto(r, cartao ? semCaracteres(l.dsValidadeCartao, "/") : QString(), 6); // 961-966
    texto(r, cartao ? l.cdSegurancaCartao : QString(), 5);                    // 967-971
    // The "S" needs both a direct debit and the flag; a flag set on another kind of charge is
    // written as "N".
    r += debito && l.flVencimentoUtil ? QLatin1Char('S') : QLatin1Char('N');  // 972
    texto(r, debito ? QString::number(l.nnDiasUteis) : QString(), 2);         // 973-974
    // The columns up to 1000 are filled with blanks and the sequence number takes 1001-1006.
    sequencia(r, seq);                                                        // 975-1006
    return r;
}

// Three inclusions adding up to 450.00 begin the record with "Z0000030000045000": the letter, six
// digits for the count and ten for the cents.
QString RegistroTrailer(int qtInclusoes, const util::Dinheiro &total, int seq)
{
    QString r;
    r.reserve(kTamanhoRegistro);
    r += QLatin1Char('Z');
    numero(r, QString::number(qtInclusoes), 6);
    numero(r, centavos(total), 10);
    sequencia(r, seq);
    return r;
}

// Takes one row and writes whatever it calls for: a change of file id closes the current file and
// opens the next. Rows of the same file that are not adjacent would open that file twice.
void TMontadorRemessa::linha(const TLinhaRemessa &l)
{
    // The open flag is tested as well as the id, so the first row starts a file whatever value
    // m_idArquivo holds.
    if (!m_aberto || l.idArquivoCobranca != m_idArquivo) {
        // The previous file's trailer must go out before its counters are reset below. When no
        // file is open the call does nothing.
        fim();
        m_aberto = true;
        m_idArquivo = l.idArquivoCobranca;
        m_sequencia = 0;
        m_qtInclusoes = 0;
        m_total = util::Dinheiro();
        m_destino.abre(l.idArquivoCobranca, NomeArquivoRemessa(l.dtGeracaoArquivo.date(), l.nnArquivoDia));
        m_destino.registro(RegistroHeader(l.dtGeracaoArquivo.date(), l.nnArquivo));
        // Counts the header, so the first detail gets number 2. A file with three rows has its
        // header at 1, details at 2 to 4 and trailer at 5.
        ++m_sequencia;
    }
    m_destino.registro(RegistroDetalhe(l, ++m_sequencia));
    // The trailer's count and total cover new registrations; changed and cancelled ones are
    // written as details but add nothing to them.
    if (l.cdOcorrencia.trimmed() == QLatin1String("I")) {
        ++m_qtInclusoes;
        m_total += l.vlParcela;
    }
}

// Writes the trailer and closes the destination's file. A repeated call, or one made before any
// row, has no effect.
void TMontadorRemessa::fim()
{
    if (!m_aberto)
        return;
    // Cleared before the writes, so if the destination throws, another call does not try to write
    // a second trailer.
    m_aberto = false;
    m_destino.registro(RegistroTrailer(m_qtInclusoes, m_total, ++m_sequencia));
    m_destino.fecha(m_qtInclusoes, m_total);
}

// Keeps all records of all files in memory at once. An empty list of rows gives an empty list of
// files.
QList<TArquivoRemessa> MontaArquivosRemessa(const QList<TLinhaRemessa> &linhas)
{
    struct EmMemoria : TMontadorRemessa::Destino {
        QList<TArquivoRemessa> arquivos;
        void abre(int id, const QString &nome) override
        {
            TArquivoRemessa a;
            a.idArquivoCobranca = id;
            a.nome = nome;
            arquivos << a;
        }
        // last() is valid here because linha calls abre before it sends the first record of a
        // file.
        void registro(const QString &r) override { arquivos.last().registros << r; }
        void fecha(int qtInclusoes, const util::Dinheiro &total) override
        {
            arquivos.last().qtInclusoes = qtInclusoes;
            arquivos.last().total = total;
        }
    } destino;
    TMontadorRemessa m(destino);
    for (const TLinhaRemessa &l : linhas)
        m.linha(l);
    // The end of the rows is not visible to linha, so the last file is closed here.
    m.fim();
    return destino.arquivos;
}

QByteArray ConteudoArquivo(const TArquivoRemessa &a)
{
    QByteArray out;
    // Room for one byte per character in Windows-1252 plus the two of the line end, so the buffer
    // need not grow record by record.
    out.reserve(a.registros.size() * (kTamanhoRegistro + 2));
    for (const QString &r : a.registros) {
        // A single-byte encoding keeps the columns true in bytes as well; in UTF-8 an accented
        // letter would take two and move the fields after it.
        report::AcrescentaWindows1252(out, r);
        out.append("\r\n", 2);
    }
    return out;
}

QList<TLinhaRemessa> LinhasDaConsulta(const db::ResultadoBruto &r)
{
    // Each value turned into its field straight from the server's text (ISO dates, 't'/'f'), without a
    // QVariant per value; each column's position found once, not per row.
    auto pos = [&r](const char *c) {
        for (int i = 0; i < r.colunas(); ++i)
            if (r.nome(i).compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                return i;
        // A column absent from the result is not an error: the readers below take a negative
        // position as "no value" and return their default.
        return -1;
    };
    // The lambdas capture this counter by reference, so they read whichever row the loop is on. It
    // is declared outside the loop for that reason.
    int linha = 0;
    auto bytes = [&r, &linha](int i) { return QByteArrayView(r.valor(linha, i), r.tamanho(linha, i)); };
    auto s = [&](int i) { return i < 0 || r.nulo(linha, i) ? QString() : QString::fromUtf8(bytes(i)); };
    auto d = [&](int i) {
        // The first ten characters are the date, so a timestamp such as "2024-03-05 10:20:30" is
        // read as 2024-03-05.
        return i < 0 || r.nulo(linha, i) ? QDate() : QDate::fromString(QLatin1StringView(bytes(i).first(qMin<qsizetype>(10, bytes(i).size()))), Qt::ISODate);
    };
    auto n = [&](int i) { return i < 0 || r.nulo(linha, i) ? 0 : bytes(i).toInt(); };
    // semColuna answers for a missing column; a null in a column that exists counts as false.
    auto b = [&](int i, bool semColuna) { return i < 0 ? semColuna : !r.nulo(linha, i) && bytes(i) == "t"; };
    // All positions are looked up once here; a new field needs its lookup in this list and its
    // assignment in the loop.
    const int cArquivo = pos("idArquivoCobranca"), cNumero = pos("nnArquivo"), cDia = pos("nnArquivoDia"),
              cGeracao = pos("dtGeracaoArquivo"), cOcorrencia = pos("cdOcorrenciaArquivo"), cTipo = pos("cdTipoCobranca"),
              cUnidade = pos("nnUnidadeConsumidora"), cFaturamento = pos("dtFaturamento"), cVencimento = pos("dtVencimento"),
              cFisica = pos("flPessoaFisica"), cTitular = pos("nmTitularConta"), cRazao = pos("nmRazaoSocial"),
              cCpf = pos("cdCPFCNPJTitular"), cRg = pos("cdRGInscEst"), cNascimento = pos("dtNascimento"),
              cEmail = pos("dsEMail"), cEndereco = pos("dsEndereco"), cNumEnd = pos("nnEndereco"), cBairro = pos("nmBairro"),
              cCidade = pos("nmCidade"), cUf = pos("cdUF"), cCep = pos("cdCEP"), cConc = pos("cdConcessionaria"),
              cCompl = pos("dsComplemento"), cFone1 = pos("dsTelefone1"), cFone2 = pos("dsTelefone2"),
              cCelular = pos("dsCelular"), cPai = pos("nmPai"), cMae = pos("nmMae"), cPrimeira = pos("dtVencimentoPrimeira"),
              cValor = pos("vlParcela"), cParcelas = pos("qtParcelas"), cCobranca = pos("nnCobranca"),
              cCliente = pos("nnCliente"), cAgencia = pos("nnAgencia"), cDigAg = pos("nnDigitoAgencia"),
              cConta = pos("nnConta"), cDigConta = pos("nnDigitoConta"), cOperacao = pos("cdOperacaoConta"),
              cCartao = pos("nnCartaoCredito"), cSeg = pos("cdSegurancaCartao"), cValidade = pos("dsValidadeCartao"),
              cUtil = pos("flVencimentoUtil"), cDias = pos("nnDiasUteis");
    QList<TLinhaRemessa> out;
    out.reserve(r.linhas());
    for (; linha < r.linhas(); ++linha) {
        TLinhaRemessa l;
        l.idArquivoCobranca = n(cArquivo);
        l.nnArquivo = n(cNumero);
        l.nnArquivoDia = n(cDia);
        // The file's generation time, read once per file (its rows follow one another).
        if (linha == 0 || l.idArquivoCobranca != out.last().idArquivoCobranca)
            l.dtGeracaoArquivo = cGeracao < 0 || r.nulo(linha, cGeracao)
                                     ? QDateTime()
                                     : QDateTime::fromString(QLatin1StringView(bytes(cGeracao).first(qMin<qsizetype>(19, bytes(cGeracao).size()))),
                                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else
            l.dtGeracaoArquivo = out.last().dtGeracaoArquivo;
        // Trimmed because the record takes the first character of this value, and a leading blank
        // would hide the letter.
        l.cdOcorrencia = s(cOcorrencia).trimmed();
        l.cdTipoCobranca = s(cTipo);
        l.nnUnidadeConsumidora = s(cUnidade);
        l.dtFaturamento = d(cFaturamento);
        l.dtVencimento = d(cVencimento);
        // Without the column the holder counts as a natural person, but a null value gives false
        // and so "J" in the record.
        l.flPessoaFisica = b(cFisica, true);
        l.nmTitularConta = s(cTitular);
        l.nmRazaoSocial = s(cRazao);
        l.cdCPFCNPJTitular = s(cCpf);
        l.cdRGInscEst = s(cRg);
        l.dtNascimento = d(cNascimento);
        l.dsEMail = s(cEmail);
        l.dsEndereco = s(cEndereco);
        l.nnEndereco = s(cNumEnd);
        l.nmBairro = s(cBairro);
        l.nmCidade = s(cCidade);
        l.cdUF = s(cUf);
        l.cdCEP = s(cCep);
        l.cdConcessionaria = s(cConc);
        l.dsComplemento = s(cCompl);
        l.dsTelefone1 = s(cFone1);
        l.dsTelefone2 = s(cFone2);
        l.dsCelular = s(cCelular);
        l.nmPai = s(cPai);
        l.nmMae = s(cMae);
        l.dtVencimentoPrimeira = d(cPrimeira);
        // A null or missing amount becomes zero and still produces a detail record.
        l.vlParcela = cValor < 0 || r.nulo(linha, cValor) ? util::Dinheiro() : util::Dinheiro::deDouble(bytes(cValor).toDouble());
        l.qtParcelas = n(cParcelas);
        l.nnCobranca = s(cCobranca);
        l.nnCliente = s(cCliente);
        l.nnAgencia = s(cAgencia);
        l.nnDigitoAgencia = s(cDigAg);
        l.nnConta = s(cConta);
        l.nnDigitoConta = s(cDigConta);
        l.cdOperacaoConta = s(cOperacao);
        l.nnCartaoCredito = s(cCartao);
        l.cdSegurancaCartao = s(cSeg);
        l.dsValidadeCartao = s(cValidade);
        l.flVencimentoUtil = b(cUtil, false);
        l.nnDiasUteis = n(cDias);
        // The row's strings are moved, not copied. The next turn of the loop reads the previous
        // row through out.last(), not through l.
        out << std::move(l);
    }
    return out;
}

} // namespace centercob
